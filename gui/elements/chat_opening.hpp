// The message that opens the multiplayer window with the keyboard in its chat entry, or closes it
// when it is shown. It lives below the windows so that the scenes' Tab key can send it.
#pragma once

namespace ui {

struct chat_opening { };

} // namespace ui
