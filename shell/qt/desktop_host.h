#pragma once
// What a window's menus, pointer and dropped files ask of the program behind it. The Qt backend
// answers; the window knows only this much of it.
#include <QString>
#include <QStringList>
#include <string>

#include "platform/objects.h"

namespace tav {

class FigureWindow;

// What the pointer asks in any figure window: the program answers about the axes under it.
class PointerHost {
 public:
  virtual ~PointerHost() = default;

  // Whether a callback (or a wait) is running: the pointer then leaves the drawing alone.
  virtual bool busy() const = 0;
  // What lies within (rx, ry) of the data point (x, y) of the axes `axes`, for the status line or
  // a tooltip; "" for nothing.
  virtual std::string describe_point_at(Handle axes, double x, double y, double rx,
                                        double ry) const = 0;
  // A click at the data point (x, y) of the axes `axes`: the specimen there is highlighted
  // (or the highlight removed when nothing is there).
  virtual void highlight_at(Handle axes, double x, double y, double rx, double ry) = 0;
};

// What the main window's menus and dropped files ask besides.
class DesktopHost : public PointerHost {
 public:
  // The files opened last, newest first (empty unless remembered).
  virtual QStringList recent_files() const = 0;
  // A file dropped on the window or picked from the recent files: read by the load its
  // content asks for, as if chosen in that load's dialog.
  virtual void open_path(const QString& path) = 0;
  // A menu command of the window itself (see desktop_menus.h).
  virtual void menu_command(FigureWindow& window, const std::string& name) = 0;
  // Keeps the window's place and size and its check boxes for the next start.
  virtual void remember_window(FigureWindow& window) = 0;
};

}  // namespace tav
