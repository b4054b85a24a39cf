#include "platform/controls/LayoutMirroring.h"

#include "platform/controls/Form.h"

#include <QWidget>

namespace datora {

void MirrorLoadedLayout(TForm& form) {
    if (form.layoutDirection() != Qt::RightToLeft) {
        return;
    }
    QWidget* client = form.ClientArea();
    const int width = client->width();
    for (QObject* child : client->children()) {
        if (auto* control = qobject_cast<QWidget*>(child)) {
            const QRect place = control->geometry();
            control->move(width - place.left() - place.width(), place.top());
        }
    }
    // A wider or narrower window keeps them where they are seen from: the right.
    form.AnchorControlsRight();
}

} // namespace datora
