/*
 * Reads and writes the main window's controls, which are found by their tag through the session's
 * object tree, and puts status text and messages in front of the user. The status and message
 * functions also copy their text to the console. show_file_status builds the FileBox text from the
 * loaded sample, the protocol and the user reference. make_headless_window builds a window with
 * the same tags, so these lookups also work when no screen is shown.
 */
#include "engine/controls.h"

#include "engine/session.h"
#include "platform/console.h"
#include "platform/format.h"

namespace tav {
namespace {
// When several objects carry the tag, the first one found is used; a tag with no match raises
// Error.
Handle find_control(const Objects& g, const std::string& tag) {
  const auto found = g.find_by_tag(tag);
  if (found.empty())
    throw Error("the main window has no control tagged " + tag + "; open the window (tavrel6)");
  return found.front();
}
}  // namespace

double control_value(Session& session, const std::string& tag) {
  const Value v = session.objects().get(find_control(session.objects(), tag), "Value");
  // A Value that is an empty matrix reads as 0 instead of being passed to scalar().
  if (v.is_matrix() && v.matrix().size() == 0) return 0;
  return v.scalar();
}

bool control_on(Session& session, const std::string& tag) {
  const Value v = session.objects().get(find_control(session.objects(), tag), "Value");
  return v.truthy();
}

void set_status(Session& session, const std::string& tag, const std::string& text) {
  Objects& g = session.objects();
  // Every object with the tag gets the text. No match changes nothing, and each duplicate is
  // updated.
  for (Handle h : g.find_by_tag(tag)) g.set(h, "String", Value(text));
}

namespace {

// The sample's points: every one a landmark until a protocol says otherwise; with a protocol
// kept from before, the kinds it gives them.
std::string points_text(const EngineState& s) {
  const Protocol& p = s.protocol;
  // Without curves, every point counts as a landmark; for example, 12 points gives " 12
  // Landmarks", because %3.0f pads to three places.
  if (!p.has_curves) return sprintf_m("%3.0f Landmarks", {Value(double(s.loaded.points()))});
  return sprintf_m("%3.0f Points: %i Landmarks, %i Semi-Landmarks, %i Helpers",
                   {Value(double(s.loaded.points())), Value(double(p.landmarks)),
                    Value(double(p.semilandmarks)), Value(double(p.helpers))});
}

}  // namespace

void show_file_status(Session& session) {
  const EngineState& s = session.state;
  const Sample& sample = s.loaded;
  std::string text = sprintf_m("File: %s \\n %3.0f Specimens \\n ",
                               {Value(sample.file + " as " + sample.format),
                                Value(static_cast<double>(sample.specimens()))}) +
                     points_text(s);
  if (sample.unread_lines != 0)
    text += "\n " + std::to_string(sample.unread_lines) + " lines after the end line unread";
  if (s.user_reference) text += "\n Reference: " + s.reference_file + " as " + s.reference_format;
  set_status(session, "FileBox", text);
}

void set_status_note(Session& session, const std::string& text) {
  Objects& g = session.objects();
  // The main window is the one holding the status boxes.
  for (Handle h : g.find_by_tag("FileBox")) g.set(g.parent(h), "StatusNote", Value(text));
  console_write(text + "\n");
  session.ui().say(text);
}

void set_pointer(Session& session, const std::string& pointer) {
  Objects& g = session.objects();
  // Without a current figure the pointer is left unset.
  if (g.has_current_figure()) g.set(g.gcf(), "Pointer", Value(pointer));
}

void tell_user(Session& session, const std::string& text) {
  console_write(text + "\n");
  session.ui().message(text);
}

Value action_callback(const std::string& action) {
  // The callback is a two-element list: a fixed first element, then the action name.
  return Value(List{Value("zidudezu"), Value(action)});
}

Handle make_headless_window(Objects& g) {
  const Handle fig = g.create("figure", 0);
  g.set(g.create("axes", fig), "Tag", Value("MainAxes"));
  // Each tag gets one uicontrol that has only its Tag set; every other property keeps its default.
  for (const char* tag :
       {"FileBox", "ProtoBox", "IterBox", "DistanceBox", "NoAlignButton", "CurveButton",
        "NumberButton", "TavrelButton", "MeanButton", "OriginalButton"}) {
    const Handle h = g.create("uicontrol", fig);
    g.set(h, "Tag", Value(tag));
  }
  return fig;
}

}  // namespace tav
