/*
 * Turns the batch tool's command-line arguments into a BatchOptions, refusing bad ones before any
 * file is read or written. parse_batch_options walks the arguments once. Options that name a file
 * are stored through the member-pointer table of file_options, and the rest are kept as flags or
 * parsed numbers. It then checks required and dependent options, has check_outputs compare every
 * output with each input and earlier output by where a save would land, checks picture names, and
 * lets warn_conflicts record settings that override each other. Every refusal is an Error carrying
 * the message the user sees.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "display/render.h"
#include "platform/error.h"
#include "platform/save_target.h"
#include "platform/shown_name.h"
#include "shell/batch.h"

namespace tav {
namespace {

// Where a save of `name` would land (its resolved folder and name, links followed); an input
// no save could reach, such as one behind a loop of links, by its spelling.
std::string place_of(const std::string& name) {
  try {
    return landing_place(name);
  } catch (const Error&) {
    // The error_code overload keeps this fallback from throwing; on failure it yields an empty
    // path, which is what then gets compared.
    std::error_code e;
    // lexically_normal makes two spellings of one path compare equal: "d/./x" and "d/e/../x" both
    // become "d/x".
    return std::filesystem::absolute(name, e).lexically_normal().string();
  }
}

// Two names are one file when they name one existing file, or when a save of either would land
// in the same place (one new file through a folder link or a dangling link).
bool same_file(const std::string& a, const std::string& b) {
  // equivalent with an error_code reports false instead of throwing when either file is missing. A
  // new output "out.txt" against "./out.txt" is therefore settled by the landing places, which
  // match.
  std::error_code e;
  return std::filesystem::equivalent(a, b, e) || place_of(a) == place_of(b);
}

// "A,B": two different components, each a whole number from 1.
std::pair<int, int> parse_pcs(const std::string& v) {
  // One message serves every malformed value, so each check below just throws it.
  const auto refuse = [&] {
    return Error("--pcs needs two different component numbers such as 1,2, got \"" + shown_name(v) +
                 "\"");
  };
  // Only the first comma splits the value. "1,2,3" gives "1" and "2,3", and the second part is
  // then refused by the end-of-number check.
  const size_t comma = v.find(',');
  if (comma == std::string::npos) throw refuse();
  const std::string parts[2] = {v.substr(0, comma), v.substr(comma + 1)};
  int pc[2];
  for (int i = 0; i < 2; ++i) {
    char* end = nullptr;
    // strtol skips leading blanks and reads a sign. *end != 0 refuses trailing text such as "2x",
    // and the 1..10000 range keeps the cast to int exact.
    const long n = std::strtol(parts[i].c_str(), &end, 10);
    if (parts[i].empty() || *end != 0 || n < 1 || n > 10000) throw refuse();
    pc[i] = static_cast<int>(n);
  }
  // "2,2" passes both number checks and is refused here.
  if (pc[0] == pc[1]) throw refuse();
  return {pc[0], pc[1]};
}

}  // namespace

// A raw string literal has static storage, so the returned pointer stays valid for the whole
// program.
const char* batch_usage() {
  return R"(usage: tavrel6-batch --data FILE [options]

Replays the window's actions on files, without a screen:
  Load of --data, LoadReference of --reference, LoadProtocol of --protocol with the run
  settings below; then every save option writes its file and --plot the drawing.
Without --protocol the plain Procrustes consensus is computed (no sliding) and every point
counts as a landmark.

Input:
  --data FILE                    sample: one specimen per line, x1 y1 ... xk yk and one
                                 trailing value, numbers separated by blanks, tabs or commas
                                 (a first line of column names x1,y1,...,xk,yk,t skipped);
                                 or a TPS, NTS, Morphologika or MorphoJ text file, told
                                 by its content: the points, then the centroid size
  --reference FILE               user reference in the same layout (one line), or TPS
  --protocol FILE                curve protocol: rows of curve code, unused, point, type;
                                 or a sliders table: rows of before, slider, after
Run settings (as the window's check boxes):
  --distance                     slide semi-landmarks to minimise Procrustes distance
                                 (onto the user reference when --reference is given)
  --iterate                      iterated bending-energy consensus (when not --distance)
  --no-align                     no semi-landmark sliding: plain consensus only
                                 (without --distance and --iterate: one-pass bending energy)
Output (each written whole or not at all):
  --save F                       superimposed sample, all points
  --save-lmslm F                 superimposed sample, landmarks and semi-landmarks
  --save-lm F                    superimposed sample, landmarks only
  --save-reference F             consensus, all points
  --save-reference-lmslm F       consensus, landmarks and semi-landmarks
  --save-reference-lm F          consensus, landmarks only
  --save-tps F                   superimposed sample as a TPS file: LM=k with all points,
                                 ID= as read from a TPS --data file, else the specimen
                                 number; 10 significant digits unless --digits is given
  --save-nts F                    superimposed sample as an NTS matrix: specimens as rows,
                                 IDs as labels (10 significant digits unless --digits)
  --save-morphologika F          superimposed sample as a Morphologika file: IDs as
                                 [names], each specimen's centroid size as the label
                                 CentroidSize (10 significant digits unless --digits)
  --save-morphoj F               superimposed sample as MorphoJ text: a header row, then
                                 the ID, x1 y1 ... and CentroidSize split by tabs (10
                                 digits unless --digits)
  --save-protocol-sliders F      the --protocol as a sliders table: before,slider,after
                                 for every semi-landmark and helper point
  --save-scores F                the shape space, a row per specimen (CSV): id,
                                 centroid_size (as read), procrustes_distance (to the
                                 consensus), outlier (1 above the upper quartile plus 1.5
                                 interquartile ranges, else 0), PC1 ... PCm (scores)
  --save-pca F                   the principal components of the shape variables (CSV):
                                 component, eigenvalue, percent, cumulative_percent, the
                                 loadings x1,y1,...,xk,yk
  --save-slides F                how far each point slid (CSV): point, curve, kind,
                                 mean_slide, largest_slide, specimen (its id), flag (1 when
                                 it slid past half the gap to its neighbour); the three
                                 tables have 10 significant digits unless --digits is given
                                 (see docs/shape-space.md)
  --plot-shape-space F           the shape space as a picture (.eps, .pdf, .svg or .png):
                                 the scores on the components of --pcs, outliers in red,
                                 beside the deformation grids of the shapes 2 standard
                                 deviations either side of the mean along the first
  --pcs A,B                      the components of --plot-shape-space (default 1,2);
                                 only with --plot-shape-space
  --digits N                     write numbers with N significant digits instead of 6
  --suggest-protocol F           for a TPS --data file: a protocol to edit, written right
                                 after loading: curve 0 lists the landmarks (type 0), every
                                 CURVES block becomes an open curve of semi-landmarks
                                 (type 1). It does not change this run: with --protocol
                                 the run uses that file (which F must not name), without
                                 it the plain consensus
  --plot F                       the final drawing; .eps, .pdf, .svg or .png by the ending
Other:
  --verbose                      show the working values the window's console shows
  --quiet                        no status line per step (warnings and errors still shown)
  --help                         this text
Every output must differ from every input and from every other output.
Exit status: 0 when every step succeeded, 1 when a step failed (the reason on standard
error), 2 for bad arguments, 3 when the iterated run (--iterate) did not reach its tolerance:
it stopped at its pass limit, or where its change stopped shrinking (keeping the pass with the
smallest change); its results are written all the same.
)";
}

namespace {

// The options that name a file, with where each is stored; inputs first.
std::vector<std::pair<const char*, std::string BatchOptions::*>> file_options() {
  // The order is a contract: the first kInputs entries are the inputs, and check_outputs compares
  // each later entry only with those before it. The same table drives parsing, so an option added
  // here is both accepted and checked for overlap.
  return {{"--data", &BatchOptions::data},
          {"--reference", &BatchOptions::reference},
          {"--protocol", &BatchOptions::protocol},
          {"--save", &BatchOptions::save},
          {"--save-lmslm", &BatchOptions::save_lmslm},
          {"--save-lm", &BatchOptions::save_lm},
          {"--save-reference", &BatchOptions::save_reference},
          {"--save-reference-lmslm", &BatchOptions::save_reference_lmslm},
          {"--save-reference-lm", &BatchOptions::save_reference_lm},
          {"--plot", &BatchOptions::plot},
          {"--save-tps", &BatchOptions::save_tps},
          {"--save-nts", &BatchOptions::save_nts},
          {"--save-morphologika", &BatchOptions::save_morphologika},
          {"--save-morphoj", &BatchOptions::save_morphoj},
          {"--save-protocol-sliders", &BatchOptions::save_protocol_sliders},
          {"--suggest-protocol", &BatchOptions::suggest_protocol},
          {"--save-scores", &BatchOptions::save_scores},
          {"--save-pca", &BatchOptions::save_pca},
          {"--save-slides", &BatchOptions::save_slides},
          {"--plot-shape-space", &BatchOptions::plot_shape_space}};
}
// Number of input options at the front of file_options: --data, --reference and --protocol.
constexpr size_t kInputs = 3;

// Refuses, before any work, an output naming an input or another output.
void check_outputs(const BatchOptions& o) {
  // Inputs start the outer loop's range but are skipped, so every unordered pair of an output with
  // an input or another output is checked exactly once.
  const auto files = file_options();
  for (size_t i = kInputs; i < files.size(); ++i) {
    const std::string& out = o.*files[i].second;
    if (out.empty()) continue;
    try {
      // Called only so that a path no save could reach is refused up front, with the option's name
      // prefixed to the reason.
      landing_place(out);
    } catch (const Error& e) {
      throw Error(std::string(files[i].first) + ": " + e.what());  // a loop of links
    }
    for (size_t j = 0; j < i; ++j) {
      const std::string& other = o.*files[j].second;
      if (other.empty() || !same_file(out, other)) continue;
      // An index below kInputs means the clashing file is one the run reads rather than another
      // output.
      if (j < kInputs)
        throw Error(std::string(files[i].first) + " " + shown_name(out) + " would overwrite the " +
                    files[j].first +
                    " file the run reads; nothing was run. Name another file for " +
                    files[i].first);
      throw Error(std::string(files[i].first) + " " + shown_name(out) + " would overwrite the " +
                  files[j].first +
                  " file written by the same run; nothing was run. Give each output its own file");
    }
  }
}

// Precedence is --no-align, then --distance, then --iterate. Only warnings are recorded and the
// flags stay as given, so the run settings must apply the same precedence. The warnings are
// printed when the run starts.
void warn_conflicts(BatchOptions& o) {
  if (o.no_align && (o.distance || o.iterate))
    o.warnings.push_back(std::string("--no-align wins over ") +
                         (o.distance ? "--distance" : "--iterate") +
                         ": no semi-landmark slides, the plain consensus runs");
  else if (o.distance && o.iterate)
    o.warnings.push_back(
        "--distance wins over --iterate: the semi-landmarks slide by Procrustes distance");
  // A reference counts only in a --distance run without --no-align. Otherwise it is still loaded,
  // and the user is told it does not steer the consensus.
  if (!o.reference.empty() && (!o.distance || o.no_align))
    o.warnings.push_back(
        "--reference is used only by a --distance run (without --no-align), which slides "
        "onto it; this run loads and draws it but computes its own consensus");
}

}  // namespace

BatchOptions parse_batch_options(const std::vector<std::string>& args) {
  BatchOptions o;
  // Takes the next argument as the option's value and advances i so the main loop skips it. A
  // missing value, or one starting with "--" as in "--save --plot x", is refused, so no file name
  // can begin with "--".
  auto value = [&](size_t& i) -> std::string {
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
      throw Error("option " + shown_name(args[i]) + " needs a value; see tavrel6-batch --help");
    return args[++i];
  };
  // Holds the option words only; values are consumed by value() and never pushed here. It is used
  // both for the duplicate check and later to tell whether --pcs was given.
  std::vector<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only words starting with "--" are checked for repeats, so "-h" given twice passes.
    if (a.rfind("--", 0) == 0 && std::find(seen.begin(), seen.end(), a) != seen.end())
      throw Error("option " + shown_name(a) +
                  " is given twice; give it once (for two outputs use two options)");
    seen.push_back(a);
    bool named_file = false;
    // The table's names are distinct, so at most one entry matches a word.
    for (const auto& [name, member] : file_options())
      if (a == name) {
        o.*member = value(i);
        named_file = true;
        // An unset shell variable gives "": taken as no file, the run would do something else.
        if ((o.*member).empty())
          throw Error("option " + a +
                      " was given an empty file name (is a shell variable unset?); name a file, "
                      "or leave the option out; nothing was read or written");
      }
    // A file option has already consumed its value, so it must not fall through to the flag chain,
    // whose final branch would reject it as unknown.
    if (named_file) continue;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--distance")
      o.distance = true;
    else if (a == "--iterate")
      o.iterate = true;
    else if (a == "--no-align")
      o.no_align = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--quiet")
      o.quiet = true;
    else if (a == "--digits") {
      const std::string v = value(i);
      char* end = nullptr;
      const long d = std::strtol(v.c_str(), &end, 10);
      // An empty value gives 0 and fails the lower bound. "10x" fails the end check. 17
      // significant digits is enough to write any double so it reads back unchanged.
      if (*end != 0 || d < 1 || d > 17)
        throw Error("--digits needs a whole number from 1 to 17, got \"" + shown_name(v) + "\"");
      o.digits = static_cast<int>(d);
    } else if (a == "--pcs") {
      // parse_pcs throws its own message for a bad pair; the pair is stored only when valid.
      o.pcs = parse_pcs(value(i));
    } else {
      throw Error("unknown option \"" + shown_name(a) + "\"; see tavrel6-batch --help");
    }
  }
  // --help skips the checks that follow, so help prints even without --data. Unknown and repeated
  // options were already refused inside the loop.
  if (o.help) return o;
  if (o.data.empty()) throw Error("--data FILE is required; see tavrel6-batch --help");
  // The sliders table is written from the loaded protocol, so without --protocol there would be
  // nothing to write.
  if (!o.save_protocol_sliders.empty() && o.protocol.empty())
    throw Error("--save-protocol-sliders needs --protocol: it writes the protocol the run loads");
  // The seen list is consulted instead of o.pcs because the stored pair cannot show whether the
  // user gave it.
  if (std::find(seen.begin(), seen.end(), "--pcs") != seen.end() && o.plot_shape_space.empty())
    throw Error(
        "--pcs chooses the components of the --plot-shape-space picture, which is not asked "
        "for; add --plot-shape-space F or leave --pcs out; nothing was read or written");
  // Runs after the option checks, so a missing --data is reported before any overlap between
  // files.
  check_outputs(o);
  // Both picture outputs choose their format by file ending, so each gets the same name check.
  for (const std::string* picture : {&o.plot, &o.plot_shape_space})
    if (!picture->empty()) check_picture_name(*picture);
  // Runs last, on options already known to be valid; the warnings travel in o.warnings.
  warn_conflicts(o);
  return o;
}

}  // namespace tav
