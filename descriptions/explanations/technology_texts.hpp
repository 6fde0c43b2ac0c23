// What a technology does for the nation that researches it, then the inventions it makes possible,
// each under its name with its own description.
#pragma once
#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

void technology_description(sys::state& state, text::layout_base& layout, dcon::technology_id technology);
// One invention of the list when its limit tests the technology: a blank line and "be_invent" before
// the first (`heading_written`), then its name and its description at indentation 15.
void technology_inventions_description(sys::state& state, dcon::technology_id technology, text::layout_base& layout,
	bool& heading_written, dcon::invention_id invention);

} // namespace ui
