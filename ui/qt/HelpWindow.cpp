#include "ui/qt/HelpWindow.h"

#include <QImage>
#include <QShortcut>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/qt/SvgPictures.h"
#include "ui/qt/TickwrightResources.h"

namespace tw::ui {

QVariant GuideBrowser::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource || !name.path().endsWith(QLatin1String(".svg"))) {
    return QTextBrowser::loadResource(type, name);
  }
  const QUrl url = source().resolved(name);
  const QString path = QLatin1Char(':') + url.path();
  const QSize size = SvgPictureSize(path);
  if (!size.isValid()) {
    return {};
  }
  const qreal scale = devicePixelRatioF();
  QImage image = SvgPicture(path, (QSizeF(size) * scale).toSize());
  image.setDevicePixelRatio(scale);
  return image;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  InitTickwrightResources();
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("Tickwright Help"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  browser_ = new GuideBrowser(this);
  browser_->setObjectName(QStringLiteral("txtGuide"));
  browser_->setOpenLinks(false);
  browser_->setSource(QUrl(QStringLiteral("qrc:/guide.html")), QTextDocument::HtmlResource);
  layout->addWidget(browser_);
  resize(640, 680);
  // Escape puts the guide away, as it closes a dialog.
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

}  // namespace tw::ui
