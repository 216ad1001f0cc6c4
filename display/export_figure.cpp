/*
 * Writes a figure as an EPS, PDF, SVG or PNG picture, with the format taken from the file name's
 * ending. Each picture is drawn by render_figure onto a cairo surface whose bytes leave through a
 * write callback: into a save's text sink when writing a file, or into memory buffers for the
 * clipboard images. Vector pages are sized in points from the figure's pixel size, and PNG images
 * in pixels scaled by kPngScale. A failing cairo status becomes an Error carrying cairo's own
 * text.
 */
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cmath>
#include <filesystem>
#include <memory>

#include "display/render.h"
#include "platform/format.h"
#include "platform/save_file.h"
#include "platform/shown_name.h"

namespace tav {
namespace {

enum class Format { eps, pdf, svg, png };

// Converts pixels at 96 per inch to points at 72 per inch, so a page 800 pixels wide becomes 600
// points.
constexpr double kPtPerPx = 72.0 / 96.0;

// The format the name's ending asks for; a name with any other ending, or none, is refused
// before anything is written, since its content would not be what the name promises.
Format format_of(const std::string& path) {
  // The ending is compared in lower case, so "shape.PDF" is written as PDF; ".eps" and ".ps" both
  // give an EPS page.
  const std::string ext = lower_case(std::filesystem::path(path).extension().string());
  if (ext == ".pdf") return Format::pdf;
  if (ext == ".svg") return Format::svg;
  if (ext == ".png") return Format::png;
  if (ext == ".eps" || ext == ".ps") return Format::eps;
  throw Error("picture \"" + shown_name(path) + "\": " +
              (ext.empty() ? std::string("the name has no ending")
                           : "the ending " + ext + " is not written") +
              "; end the name with .eps, .ps, .pdf, .svg or .png; nothing was written");
}

// cairo writes through this into memory.
template <typename Bytes>
cairo_status_t write_to_memory(void* closure, const unsigned char* data, unsigned int length) {
  // Appends to the buffer type the closure points at; reporting success lets cairo keep writing.
  static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Paints the figure on `surface`, scaled from figure pixels, and finishes the surface.
cairo_status_t paint(cairo_surface_t* surface, const Objects& g, Handle figure, double scale) {
  ContextPtr cr(cairo_create(surface), cairo_destroy);
  cairo_scale(cr.get(), scale, scale);
  render_figure(cr.get(), g, figure);
  // The context's status is read before the context is destroyed, so a rendering error is not
  // lost.
  const cairo_status_t drawn = cairo_status(cr.get());
  cr.reset();
  cairo_surface_flush(surface);
  // A rendering error takes precedence over a status the surface reports after the flush.
  return drawn != CAIRO_STATUS_SUCCESS ? drawn : cairo_surface_status(surface);
}

// A vector picture of the figure written through `write`; returns cairo's status at the end.
cairo_status_t write_vector(Format f, cairo_write_func_t write, void* closure, const Objects& g,
                            Handle figure) {
  const PixelSize px = page_size_px(g, figure);
  const double w = px.width * kPtPerPx, h = px.height * kPtPerPx;
  cairo_surface_t* raw =
      f == Format::pdf   ? cairo_pdf_surface_create_for_stream(write, closure, w, h)
      : f == Format::svg ? cairo_svg_surface_create_for_stream(write, closure, w, h)
                         : cairo_ps_surface_create_for_stream(write, closure, w, h);
  SurfacePtr surface(raw, cairo_surface_destroy);
  // The EPS flag is set before anything is drawn on the PostScript surface.
  if (f == Format::eps) cairo_ps_surface_set_eps(raw, true);
  cairo_status_t status = paint(raw, g, figure, kPtPerPx);
  cairo_surface_finish(raw);  // vector surfaces write their last bytes here
  // Finishing can fail on its own, so its status is read only when painting succeeded; the first
  // error is the one returned.
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(raw);
  return status;
}

cairo_status_t write_png(cairo_write_func_t write, void* closure, const Objects& g, Handle figure) {
  const PixelSize px = page_size_px(g, figure);
  // Both sides are rounded up, so a fractional scaled page is not cut off at its right or bottom
  // edge.
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                static_cast<int>(std::ceil(px.width * kPngScale)),
                                                static_cast<int>(std::ceil(px.height * kPngScale))),
                     cairo_surface_destroy);
  const cairo_status_t status = paint(surface.get(), g, figure, kPngScale);
  if (status != CAIRO_STATUS_SUCCESS) return status;
  // Encoding starts only after a successful paint, so a failed drawing sends no bytes through
  // write.
  return cairo_surface_write_to_png_stream(surface.get(), write, closure);
}

cairo_status_t write_picture(Format f, cairo_write_func_t write, void* closure, const Objects& g,
                             Handle figure) {
  return f == Format::png ? write_png(write, closure, g, figure)
                          : write_vector(f, write, closure, g, figure);
}

// cairo writes through this into a save's text.
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  (*static_cast<TextSink*>(closure))(std::string_view(reinterpret_cast<const char*>(data), length));
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void export_figure(const Objects& g, Handle figure, const std::string& path) {
  if (path.empty()) throw Error("Could not write the figure: no file name was given");
  // The name is checked before save_file is called, so a refused ending never reaches the save.
  const Format format = format_of(path);
  try {
    save_file(path, [&](const TextSink& put) {
      TextSink sink = put;
      const cairo_status_t status = write_picture(format, write_to_sink, &sink, g, figure);
      // Throwing inside the callback hands the cairo failure to save_file.
      if (status != CAIRO_STATUS_SUCCESS)
        throw Error(std::string(cairo_status_to_string(status)) + "; nothing was written");
    });
  } catch (const Error& e) {
    // Each Error, whether from the name check, from cairo or from the save, is rethrown with the
    // shown file name in front.
    throw Error("Could not write the figure to \"" + shown_name(path) + "\": " + e.what());
  }
}

// Raises the same error an export would raise for a bad ending, without rendering or writing
// anything.
void check_picture_name(const std::string& path) { format_of(path); }

FigureImages render_figure_images(const Objects& g, Handle figure) {
  FigureImages out;
  cairo_status_t status =
      write_picture(Format::svg, write_to_memory<std::string>, &out.svg, g, figure);
  if (status == CAIRO_STATUS_SUCCESS)
    status =
        write_picture(Format::png, write_to_memory<std::vector<std::uint8_t>>, &out.png, g, figure);
  if (status != CAIRO_STATUS_SUCCESS)
    throw Error(std::string("Could not render the figure for the clipboard: ") +
                cairo_status_to_string(status));
  return out;
}

}  // namespace tav
