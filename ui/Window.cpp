/*
 * Destroying a window clears the handlers of every descendant control and cancels a drag that
 * started inside it. servicesOf walks up the parents to the nearest Window.
 */
#include "ui/Window.h"
#include "ui/Drag.h"
#include "ui/Events.h"

namespace ui {

Window::Window(const Services& services, QWidget* parent) : QWidget(parent), services_(services)
{
}

Window::~Window()
{
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* control = dynamic_cast<HasHandlers*>(w))
            control->handlers() = {};
    DragController& drag = DragController::instance();
    // Only a drag whose source lies in this window is cancelled.
    if (drag.source() && isAncestorOf(drag.source()))
        drag.cancel();
}

const Services* servicesOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* window = dynamic_cast<const Window*>(w))
            return &window->services();
    return nullptr;
}

} // namespace ui
