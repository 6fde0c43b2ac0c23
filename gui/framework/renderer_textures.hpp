// The renderer's answers to the interface's texture queries (sizes, kept pixels, handles, flags),
// installed once the renderer has started.
#pragma once

namespace sys {
struct state;
}

namespace ui {

void install_renderer_texture_queries(sys::state& state);

} // namespace ui
