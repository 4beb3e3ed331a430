#pragma once
// The window that owns the controls. It holds the services injected into it, so
// that an error escaping one of its handlers is shown in its own error box, and it
// sees to it that no handler runs on it once it is being taken down.
#include "ui/Services.h"

#include <QWidget>

namespace ui {

class Window : public QWidget {
public:
    explicit Window(const Services& services, QWidget* parent = nullptr);
    // Every control's handlers are dropped first: the controls die after the window's
    // own parts, and some of them still signal on their way (the focus leaving a
    // text box, a drop-down list reporting its text, a drag losing its target).
    ~Window() override;

    const Services& services() const { return services_; }

private:
    Services services_;
};

// The services of the window that `w` lies in, or none when it lies in no window
// of ours.
const Services* servicesOf(const QWidget* w);

} // namespace ui
