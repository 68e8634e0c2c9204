// The real reading of the desktop's selection, shared by every clipboard back end that does not give its own.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/seams.h"

namespace platform {

std::optional<std::string> Clipboard::GetSelectionText() {
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb || !cb->supportsSelection()) return std::nullopt;   // Windows, macOS, the offscreen platform
  const QMimeData* data = cb->mimeData(QClipboard::Selection);
  if (!data || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

}  // namespace platform
