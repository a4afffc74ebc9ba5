#pragma once

#include <QTextBrowser>
#include <QWidget>

namespace tw::ui {

// The guide that F1 and "Help" open beside the main window: the bundled page guide.html (the
// text of docs/GUIDE.md) in a text browser. It does not block the main window, so the user can
// read and try at the same time.
class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

// Shows the guide's pictures, which are SVG, drawn for the screen's pixel ratio, whether or not
// Qt's image plugins are installed.
class GuideBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace tw::ui
