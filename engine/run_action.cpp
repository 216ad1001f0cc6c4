/*
 * Maps action names to their bodies and runs the first match under an ActionScope. An action asked
 * for while another runs is refused, and running out of memory becomes a too_large_for_memory
 * error that names the sample. An unknown name only writes to the console.
 */
#include "engine/run_action.h"

#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "engine/action_scope.h"
#include "engine/session.h"
#include "formats/input.h"
#include "platform/console.h"

namespace tav {

void run_action(Session& session, const std::string& action) {
  using Body = std::function<void(Session&)>;
  // The table is built once, on the first call, and is searched linearly for an exact,
  // case-sensitive name.
  static const std::vector<std::pair<std::string, Body>> actions = {
      {"Load", action_load},
      {"LoadReference", action_load_reference},
      {"Save", [](Session& s) { action_save(s, SaveKind::All); }},
      {"SaveLMSLM", [](Session& s) { action_save(s, SaveKind::LandmarksSemilandmarks); }},
      {"SaveLM", [](Session& s) { action_save(s, SaveKind::Landmarks); }},
      {"LoadProtocol", action_load_protocol},
      {"SaveReference", [](Session& s) { action_save_reference(s, SaveKind::All); }},
      {"SaveReferenceLMSLM",
       [](Session& s) { action_save_reference(s, SaveKind::LandmarksSemilandmarks); }},
      {"SaveReferenceLM", [](Session& s) { action_save_reference(s, SaveKind::Landmarks); }},
      {"Replot", action_replot},
      {"TangentPlot", [](Session& s) { action_tangent_plot(s, false); }},
      {"OriginalTangent", [](Session& s) { action_tangent_plot(s, true); }},
      {"Clear", action_clear},
      {"ShapeSpace", action_shape_space},
      {"ShapeSpaceView", action_shape_space_view},
      {"ExportShapeSpace", action_export_shape_space},
      {"SelectSpecimen", action_select_specimen},
      {"ShowDF", [](Session&) {}},
  };
  for (const auto& [name, body] : actions)
    if (name == action) {
      // Asked for while another action runs (the window serves events meanwhile): refused,
      // the running action and its state untouched.
      if (refuse_while_running(session, name)) return;
      // The scope is constructed only after the refusal check, so a refused request creates no
      // scope for its name.
      const ActionScope running(session, name);
      try {
        // Only std::bad_alloc is translated here; any other exception passes through unchanged.
        return body(session);
      } catch (const std::bad_alloc&) {
        // The loads and the run name their own file; here the action's sample is named.
        const std::string& sample = session.state.loaded.file;
        // With no sample loaded, the message names the action instead, for example "chosen for
        // Save".
        throw too_large_for_memory(sample.empty() ? "chosen for " + name : sample);
      }
    }
  // This line is reached only when no name matched, since every match returns.
  console_write("\nFell through case");
}

}  // namespace tav
