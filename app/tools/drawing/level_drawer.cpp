// Draws level pictures with cairo: one panel per level, side view with y up, scaled to fit.
// Linked into the `grapple-desktop` program only (cairo pulls in X11 libraries that a headless
// run must not load); linking it in registers the drawer with `grapple render`.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/tools/level_picture.h"

namespace app {

namespace {

// Sizes in output units: pixels for PNG, points for PDF. The header strip holds the title and
// notes, and the margin keeps the drawing off the panel's edges, which leaves 912 by 446 for the
// level itself.
constexpr double kPanelW = 960, kPanelH = 540, kHeader = 46, kMargin = 24;

struct Rgb {
  double r, g, b;
};

// Gives a layer its fill colour. A name missing from the table gets one computed from its letters,
// so it looks the same in every panel and every run, though two names can share a colour.
Rgb LayerColour(const std::string& layer) {
  static const std::map<std::string, Rgb> colours = {
      {"Grapple", {0.36, 0.42, 0.56}}, {"Bounce", {0.95, 0.55, 0.16}}, {"Enemy", {0.85, 0.2, 0.2}},
      {"Gate", {0.55, 0.3, 0.75}},     {"Pickup", {0.95, 0.78, 0.1}},  {"Bullet", {0.15, 0.15, 0.15}},
      {"Player", {0.2, 0.65, 0.3}},    {"Ragdoll", {0.9, 0.5, 0.6}},   {"Trigger", {0.5, 0.75, 0.9}},
      {"Default", {0.6, 0.6, 0.6}}};
  auto it = colours.find(layer);
  if (it != colours.end()) return it->second;
  unsigned h = 0;
  for (char c : layer) h = h * 31 + static_cast<unsigned char>(c);
  // Three base-7 digits of the hash pick the channels, each from 0.3 to 0.78, so the colour is
  // neither black nor white. "A" hashes to 65, with digits 2, 2 and 1: (0.46, 0.46, 0.38).
  return {0.3 + (h % 7) * 0.08, 0.3 + (h / 7 % 7) * 0.08, 0.3 + (h / 49 % 7) * 0.08};
}

// Maps world units to the page. Cairo's y grows downwards and the world's upwards, hence the minus
// sign in Y. One scale serves both axes, so circles stay round.
struct View {
  double x0, y0, s;  // world (x, y) -> (ox + (x - x0) * s, oy - (y - y0) * s)
  double ox, oy;
  double X(double x) const { return ox + (x - x0) * s; }
  double Y(double y) const { return oy - (y - y0) * s; }
};

void Extend(double& lo, double& hi, double v) {
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

// Finds the box around everything to be drawn and the scale and offsets that centre it below the
// panel's header. The finish line takes no part, so a finish beyond the other content can fall
// outside the panel.
View Fit(const LevelPicture& p, double px, double py) {
  double xl = 1e30, xh = -1e30, yl = 1e30, yh = -1e30;
  auto add = [&](engine::Vec2 v, double r) {
    Extend(xl, xh, v.x - r);
    Extend(xl, xh, v.x + r);
    Extend(yl, yh, v.y - r);
    Extend(yl, yh, v.y + r);
  };
  for (auto& s : p.shapes) {
    if (s.kind == PictureShape::Box)
      for (auto& c : s.corners) add(c, 0);
    else {
      add(s.a, s.radius);
      // The box round both end circles is also the box round the whole capsule.
      if (s.kind == PictureShape::Capsule) add(s.b, s.radius);
    }
  }
  for (auto& s : p.symbols) add(s.at, s.size / 2);
  // The 0.3 leaves some room round the path's points for the marks drawn there.
  for (auto& path : p.paths)
    for (auto& v : path.points) add(v, 0.3);
  // Still inverted means nothing was added. Each add widens both axes, so testing x is enough.
  if (xl > xh) xl = -10, xh = 10, yl = -5, yh = 5;
  const double w = kPanelW - 2 * kMargin, h = kPanelH - kHeader - 2 * kMargin;
  // The tighter axis decides. A world of 20 by 10 gives min(912 / 20, 446 / 10) = min(45.6, 44.6)
  // = 44.6. The lower bound of 1e-3 avoids dividing by zero when the content has no width or
  // height.
  const double s = std::min(w / std::max(1e-3, xh - xl), h / std::max(1e-3, yh - yl));
  View v{xl, yl, s, 0, 0};
  // Half of the unused width goes on each side. In the 20 by 10 case 892 of 912 is used, so ox is
  // px + 24 + 10.
  v.ox = px + kMargin + (w - (xh - xl) * s) / 2;
  // oy is where the lowest world y lands, so it is measured from the bottom of the drawing area:
  // py + 516 in the same case, where the height is used up.
  v.oy = py + kHeader + kMargin + h - (h - (yh - yl) * s) / 2;
  return v;
}

void SetRgb(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Boxes and circles build a path that the shared code at the end fills and outlines. A capsule is
// stroked and returns early, so it has no outline. Triggers are drawn fainter, and boxes and
// circles among them get a dashed edge.
void DrawShape(cairo_t* cr, const View& v, const PictureShape& s) {
  if (s.kind == PictureShape::Box) {
    // Relies on the corners following each other round the outline, as ShapeOf stores them; any
    // other order would draw a crossed shape.
    cairo_move_to(cr, v.X(s.corners[0].x), v.Y(s.corners[0].y));
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, v.X(s.corners[i].x), v.Y(s.corners[i].y));
    cairo_close_path(cr);
  } else if (s.kind == PictureShape::Circle) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, v.X(s.a.x), v.Y(s.a.y), s.radius * v.s, 0, 2 * M_PI);
  } else {
    // A capsule: its segment stroked as wide as the capsule, with round ends.
    cairo_save(cr);
    SetRgb(cr, LayerColour(s.layerName), s.trigger ? 0.35 : 0.9);
    // A line width is measured across the whole stroke, so it is twice the radius. The round caps
    // add one radius beyond each end, which completes the capsule's outline.
    cairo_set_line_width(cr, 2 * s.radius * v.s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, v.X(s.a.x), v.Y(s.a.y));
    cairo_line_to(cr, v.X(s.b.x), v.Y(s.b.y));
    cairo_stroke(cr);
    cairo_restore(cr);
    return;
  }
  const Rgb c = LayerColour(s.layerName);
  SetRgb(cr, c, s.trigger ? 0.25 : 0.9);
  // Keeps the path, which a plain fill would clear, so that the stroke below can outline the same
  // shape.
  cairo_fill_preserve(cr);
  SetRgb(cr, {c.r * 0.6, c.g * 0.6, c.b * 0.6});
  cairo_set_line_width(cr, 1);
  if (s.trigger) {
    double dash[] = {4, 3};
    cairo_set_dash(cr, dash, 2, 0);
  }
  cairo_stroke(cr);
  // There is no save and restore round this branch, so the dashes have to be switched off by hand
  // or they would carry over to the next solid outline.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Adds a circle to the current path without drawing it. The new sub-path stops cairo from joining
// the arc to the previous point with a line, which lets both eyes of an enemy share one fill.
void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Draws the icon for a symbol's kind, centred on its position and built from multiples of r. The
// kinds are the strings SymbolOfType returns; one without a branch here draws nothing.
void DrawSymbol(cairo_t* cr, const View& v, const PictureSymbol& s) {
  const double x = v.X(s.at.x), y = v.Y(s.at.y);
  // Half the symbol's size on the page, but at least 7 so that it stays readable on a large level.
  // At 10 units per world unit, a symbol of size 1 would get 5 and is raised to 7.
  const double r = std::max(7.0, s.size * v.s / 2);
  cairo_save(cr);
  cairo_set_line_width(cr, 2);
  if (s.kind == "player") {
    SetRgb(cr, {0.1, 0.55, 0.25});
    Circle(cr, x, y - r * 1.1, r * 0.45);
    cairo_fill(cr);
    // Body, arms and legs are gathered as separate lines in one path and drawn by the single
    // stroke at the end.
    cairo_move_to(cr, x, y - r * 0.6);
    cairo_line_to(cr, x, y + r * 0.4);
    cairo_move_to(cr, x - r * 0.6, y - r * 0.2);
    cairo_line_to(cr, x + r * 0.6, y - r * 0.2);
    cairo_move_to(cr, x, y + r * 0.4);
    cairo_line_to(cr, x - r * 0.5, y + r);
    cairo_move_to(cr, x, y + r * 0.4);
    cairo_line_to(cr, x + r * 0.5, y + r);
    cairo_stroke(cr);
  } else if (s.kind == "enemy" || s.kind == "chaser") {
    SetRgb(cr, {0.8, 0.1, 0.1});
    Circle(cr, x, y, r * 0.8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Angry eyes; a chaser also gets an arrow pointing the way it runs.
    Circle(cr, x - r * 0.3, y - r * 0.15, r * 0.15);
    Circle(cr, x + r * 0.3, y - r * 0.15, r * 0.15);
    cairo_fill(cr);
    if (s.kind == "chaser") {
      SetRgb(cr, {0.8, 0.1, 0.1});
      cairo_move_to(cr, x - r * 1.6, y);
      cairo_line_to(cr, x - r * 1.0, y - r * 0.4);
      cairo_line_to(cr, x - r * 1.0, y + r * 0.4);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  } else if (s.kind == "bomb") {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Circle(cr, x, y, r * 0.75);
    cairo_fill(cr);
    cairo_move_to(cr, x + r * 0.5, y - r * 0.5);
    cairo_curve_to(cr, x + r * 0.8, y - r, x + r, y - r * 0.6, x + r * 1.1, y - r * 1.1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 0.6, 0);
    Circle(cr, x + r * 1.1, y - r * 1.1, 3);
    cairo_fill(cr);
  } else if (s.kind == "key") {
    cairo_set_source_rgb(cr, 0.85, 0.65, 0.05);
    Circle(cr, x - r * 0.4, y, r * 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, x - r * 0.05, y);
    cairo_line_to(cr, x + r * 0.8, y);
    cairo_move_to(cr, x + r * 0.55, y);
    cairo_line_to(cr, x + r * 0.55, y + r * 0.3);
    cairo_move_to(cr, x + r * 0.8, y);
    cairo_line_to(cr, x + r * 0.8, y + r * 0.3);
    cairo_stroke(cr);
  } else if (s.kind == "lock") {
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    cairo_rectangle(cr, x - r * 0.5, y - r * 0.1, r, r * 0.8);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from pi to 2 pi run over the top, so this is the upper half
    // circle: the shackle.
    cairo_arc(cr, x, y - r * 0.1, r * 0.35, M_PI, 2 * M_PI);
    cairo_stroke(cr);
  } else if (s.kind == "gate" || s.kind == "fragments") {
    SetRgb(cr, {0.45, 0.2, 0.65});
    // Five bars, from 0.7 r left of the centre to 0.7 r right of it. For fragments the lower ends
    // shift by 0.3 r, so the bars lean.
    for (int i = -2; i <= 2; ++i) {
      cairo_move_to(cr, x + i * r * 0.35, y - r);
      cairo_line_to(cr, x + i * r * 0.35 + (s.kind == "fragments" ? r * 0.3 : 0), y + r);
    }
    cairo_stroke(cr);
  } else if (s.kind == "pickup") {
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.05);
    for (int i = 0; i < 10; ++i) {
      // A five-pointed star: ten corners 36 degrees apart, starting straight up, with the even
      // ones at 0.8 r and the odd ones at 0.35 r.
      double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.35 : r * 0.8;
      if (i == 0) cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
      else cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Draws a chequered strip, two cells wide and centred on the finish. Only x is a world value; top
// and bottom are already page coordinates, so the strip runs the panel's height below the header.
void DrawFinish(cairo_t* cr, const View& v, double x, double top, double bottom) {
  const double sx = v.X(x), w = 8, cell = 8;
  int row = 0;
  for (double y = top; y < bottom; y += cell, ++row)
    for (int c = 0; c < 2; ++c) {
      if ((row + c) % 2) cairo_set_source_rgb(cr, 0, 0, 0);
      else cairo_set_source_rgb(cr, 1, 1, 1);
      // The last row is cut at the bottom edge: 494 units of height make 61 full cells and one of
      // 6.
      cairo_rectangle(cr, sx - w + c * w, y, w, std::min(cell, bottom - y));
      cairo_fill(cr);
    }
}

// Draws one throw: a dashed line from its start, a ring at each bounce and an end mark, a dot if
// the grapple hooked and a cross if not. The number at the start counts from 1. Colours repeat
// after four throws, so the fifth looks like the first and only its number tells them apart.
void DrawPath(cairo_t* cr, const View& v, const PicturePath& p, int index) {
  static const Rgb colours[] = {{0.05, 0.45, 0.95}, {0.85, 0.1, 0.6}, {0.1, 0.6, 0.55}, {0.5, 0.3, 0.1}};
  const Rgb c = colours[index % 4];
  cairo_save(cr);
  SetRgb(cr, c);
  cairo_set_line_width(cr, 2.5);
  double dash[] = {8, 4};
  cairo_set_dash(cr, dash, 2, 0);
  for (size_t i = 0; i < p.points.size(); ++i)
    (i ? cairo_line_to : cairo_move_to)(cr, v.X(p.points[i].x), v.Y(p.points[i].y));
  cairo_stroke(cr);
  // Back to solid lines, or the small rings and crosses would be broken up by the dashes.
  cairo_set_dash(cr, nullptr, 0, 0);
  for (auto& b : p.bounces) {
    Circle(cr, v.X(b.x), v.Y(b.y), 6);
    cairo_stroke(cr);
  }
  if (!p.points.empty()) {
    const double ex = v.X(p.points.back().x), ey = v.Y(p.points.back().y);
    if (p.hooked) {
      Circle(cr, ex, ey, 5);
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, ex - 5, ey - 5);
      cairo_line_to(cr, ex + 5, ey + 5);
      cairo_move_to(cr, ex + 5, ey - 5);
      cairo_line_to(cr, ex - 5, ey + 5);
      cairo_stroke(cr);
    }
    const double sx = v.X(p.points.front().x), sy = v.Y(p.points.front().y);
    cairo_move_to(cr, sx + 6, sy - 6);
    cairo_set_font_size(cr, 13);
    cairo_show_text(cr, std::to_string(index + 1).c_str());
  }
  cairo_restore(cr);
}

void DrawPanel(cairo_t* cr, const LevelPicture& p, double px, double py) {
  cairo_save(cr);
  cairo_rectangle(cr, px, py, kPanelW, kPanelH);
  // Keeps this panel's content off its neighbours, and limits the paint below to the panel. The
  // restore at the end lifts the clip, without which the next panel could not be drawn.
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
  cairo_paint(cr);
  const View v = Fit(p, px, py);
  // What is drawn later covers what came before: the finish lies behind the shapes, then come
  // symbols and paths, and the text stays on top.
  if (p.hasFinish) DrawFinish(cr, v, p.finishX, py + kHeader, py + kPanelH);
  for (auto& s : p.shapes) DrawShape(cr, v, s);
  for (auto& s : p.symbols) DrawSymbol(cr, v, s);
  for (size_t i = 0; i < p.paths.size(); ++i) DrawPath(cr, v, p.paths[i], static_cast<int>(i));
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 18);
  cairo_move_to(cr, px + 12, py + 22);
  std::string title = "level " + std::to_string(p.level) + ": " + p.title;
  cairo_show_text(cr, title.c_str());
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  cairo_move_to(cr, px + 12, py + 39);
  std::string notes = p.notes.size() > 150 ? p.notes.substr(0, 147) + "..." : p.notes;
  cairo_show_text(cr, notes.c_str());
  cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
  cairo_set_line_width(cr, 1);
  // The half unit puts a line one unit wide on pixel centres, so the frame comes out sharp in a
  // PNG.
  cairo_rectangle(cr, px + 0.5, py + 0.5, kPanelW - 1, kPanelH - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Compares exact characters, so ".PNG" does not count as ".png".
bool EndsWith(const std::string& s, const char* ext) {
  size_t n = std::char_traits<char>::length(ext);
  return s.size() >= n && s.compare(s.size() - n, n, ext) == 0;
}

// Lays the panels out in a grid, left to right and then down, and writes one file whose format
// follows from its ending. On failure it returns false with the reason in err. The surface is
// destroyed on each way out once it has been created.
bool Draw(const std::vector<LevelPicture>& pictures, const std::string& file, std::string& err) {
  if (pictures.empty()) {
    err = "no level to draw";
    return false;
  }
  const int n = static_cast<int>(pictures.size());
  // Close to a square, with at most four columns. Five levels give ceil(2.24) = 3 columns and (5 +
  // 2) / 3 = 2 rows; twenty would give 5, which is cut to 4, and so 5 rows.
  const int cols = n == 1 ? 1 : std::min(4, static_cast<int>(std::ceil(std::sqrt(n))));
  const int rows = (n + cols - 1) / cols;
  const double w = cols * kPanelW, h = rows * kPanelH;
  cairo_surface_t* surface = nullptr;
  const bool png = EndsWith(file, ".png");
  if (png) surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h));
  else if (EndsWith(file, ".svg")) surface = cairo_svg_surface_create(file.c_str(), w, h);
  else if (EndsWith(file, ".pdf")) surface = cairo_pdf_surface_create(file.c_str(), w, h);
  else {
    err = file + ": the file name must end in .png, .svg or .pdf";
    return false;
  }
  // Cairo reports a failed creation through the status of the surface it returns, not by a null
  // pointer, so the surface is destroyed in this case too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    err = file + ": " + cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (int i = 0; i < n; ++i) DrawPanel(cr, pictures[static_cast<size_t>(i)], (i % cols) * kPanelW, (i / cols) * kPanelH);
  // A cairo context keeps its first error and ignores later drawing, so one test after the loop
  // covers all panels.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (png && status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, file.c_str());
  // SVG and PDF output is completed here, so an error in writing it can show up this late. That is
  // why the surface's status is read again afterwards, and before the destroy.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    err = file + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

// Runs during static initialisation and puts Draw in the slot that LevelDrawer returns. The slot
// is a static inside that function, so it exists whichever source file is initialised first.
[[maybe_unused]] const bool registered = [] {
  LevelDrawer() = &Draw;
  return true;
}();

}  // namespace

}  // namespace app
