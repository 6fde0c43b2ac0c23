// Making the interface state's roots, destroying elements without leaving a pointer to them, and
// what the windows keep beside their elements.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data_container_ids.hpp"
#include "core/interface/ui_state.hpp"
#include "core/owned.hpp"
#include "gui/framework/element.hpp"

namespace ui {

// What the interface's windows keep beside their elements, between frames and while closed.
struct window_records {
	// The technology window's research queue, started one after the other as research ends.
	std::vector<dcon::technology_id> research_queue;
	// The start the research queue posted last and the day it posted it. The queue waits for that
	// start to run before it posts another, so that a refresh in between cannot replace it with the
	// next queued technology.
	dcon::technology_id research_posted;
	uint32_t research_posted_date = 0;
};

// The interface state's window records, made on first use.
window_records& window_records_of(sys::state& state);
// The same for reading: empty records before the first use.
window_records const& window_records_of(sys::state const& state) noexcept;

// Clears every pointer of the interface record into the element's subtree (nothing for null).
void clear_pointers_into(ui::state& ui, element const* subtree) noexcept;

// Puts a newly made root in its slot: every pointer into the root it replaces is cleared first.
template<typename T>
void replace_root(ui::state& ui, sys::owned<T>& slot, std::unique_ptr<T> made) noexcept {
	clear_pointers_into(ui, slot.get());
	slot.reset(made.release(), [](T* e) { delete e; });
}

// True when `e` is `subtree` or lies inside it.
bool is_in_subtree(element const* e, element const* subtree) noexcept;

// Clears every pointer of the interface state into the element's subtree, then destroys it. Every
// element that was attached is destroyed this way, so nothing is left pointing at it.
void destroy_element(sys::state& state, owned_element e) noexcept;

// Takes the child out of its container and destroys it as destroy_element does; nothing when it is
// not a child of that container.
void remove_and_destroy(sys::state& state, element& parent, element* child) noexcept;

} // namespace ui
