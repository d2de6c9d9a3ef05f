#pragma once

class QWidget;

namespace lw::ui {

// At each showing, bounds `window` to the free area of the screen it opens
// on (see fit_window): its size limits are lowered as far as that needs, and
// given back at a later showing on a screen with room for them. A window
// shown over a smaller screen than it was made for needs a body that
// scrolls, as dialog_column gives it.
void keep_on_screen(QWidget* window);

} // namespace lw::ui
