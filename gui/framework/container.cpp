// Containers' walks over their children, reordering in place, and windows made from their GUI
// definitions and dragged inside the screen.
#include "gui/framework/container.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "parsing/interface/gfx_files.hpp"
#include "platform/ascii.hpp"
#include "platform/assertion.hpp"

namespace ui {

namespace {

// Keeps and walks a tree of owned elements in which the order of the children vector is the order
// from front to back. Hit tests and keys start at the first child, while drawing starts at the
// last, so what is drawn on top is also asked first. Adding, moving and removing rotate the vector
// to keep the other children in order, and adding and removing also keep the parent pointer in
// step with ownership. A window fills its vector once, in on_create, taking each child from
// make_child or else from the default maker in ui_data.
child_vector::iterator find_child(child_vector& children, element const* child) noexcept {
	return std::find_if(children.begin(), children.end(), [child](owned_element const& c) { return c.get() == child; });
}

} // namespace

// Searches only the given range and returns last when no name matches, so a caller can go on from
// a later child. Names are compared without regard to ASCII case.
child_vector::iterator find_child_by_name_pred(child_vector::iterator first, child_vector::iterator last,
	sys::state const& state, std::string_view name) noexcept {
	return std::find_if(first, last, [&](owned_element const& c) {
		return text::equals_ascii_ci(state.to_string_view(dcon::text_key(c->base_data.name)), name);
	});
}

namespace {

// An icon standing without its sprite shows nothing of its own: a press on it, and the pointer
// resting on it when it has no tooltip of its own, belong to the sibling behind it (the button whose
// frame it was drawn on), when one takes them.
bool passes_probe(sys::state& state, element& e, mouse_probe probe) {
	if((e.flags & element::passes_presses_mask) == 0)
		return false;
	// A scroll probe is not passed on, even when the element has the flag.
	return probe == mouse_probe::click
		|| (probe == mouse_probe::tooltip && e.tooltip_kind(state) == tooltip_behavior::no_tooltip);
}

} // namespace

hit_result container::hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	// The frontmost child that was hit but lets the probe through; it is the answer only when no
	// sibling behind it takes the probe.
	hit_result passed;
	for(auto& c : children) {
		if(!c->is_visible())
			continue;
		// Each child is tested in its own coordinates: with x = 50 and an offset of 30 it sees 20.
		auto const offset = child_position(state, *this, *c);
		auto const r = c->hit_test(state, x - offset.x, y - offset.y, probe);
		if(!r.under_mouse)
			continue;
		// Only a hit on the child itself can pass. A hit deeper down was already settled by the
		// child's own walk and is returned as it is.
		if(r.under_mouse == c.get() && passes_probe(state, *c, probe)) {
			if(!passed.under_mouse)
				passed = r;
			continue;
		}
		return r;
	}
	if(passed.under_mouse)
		return passed;
	return element::hit_test(state, x, y, probe);
}

// Children are asked before the container, and a consumed key stops the walk at once. A key that
// was merely seen goes on to the remaining children and to the container's own handler, and the
// result is then at least seen.
message_result container::dispatch_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) {
	bool seen = false;
	for(auto& c : children) {
		if(!c->is_visible())
			continue;
		auto const r = c->dispatch_key_down(state, key, mods);
		if(r == message_result::consumed)
			return r;
		seen = seen || r == message_result::seen;
	}
	auto const own = on_key_down(state, key, mods);
	if(own == message_result::consumed)
		return own;
	return (seen || own == message_result::seen) ? message_result::seen : message_result::unseen;
}

void container::dispatch_update(sys::state& state) {
	// The container updates before its children's visibility is read, so a child shown by
	// on_update is updated in the same pass and one hidden by it is skipped.
	on_update(state);
	for(auto& c : children) {
		if(c->is_visible())
			c->dispatch_update(state);
	}
}

message_result container::dispatch_broadcast(sys::state& state, typed_payload& payload) {
	auto result = message_result::unseen;
	// Hidden children receive the broadcast too, and a consumed answer does not end the walk; the
	// answers are merged by greater_result.
	for(auto& c : children)
		result = greater_result(result, c->dispatch_broadcast(state, payload));
	return greater_result(result, on_broadcast(state, payload));
}

void container::dispatch_render(sys::state& state, int32_t x, int32_t y) {
	render(state, x, y);
	// Drawn from the back, so that the first child ends on top, matching the order in hit_test.
	for(auto it = children.rbegin(); it != children.rend(); ++it) {
		auto& c = *it;
		if(!c->is_visible())
			continue;
		auto const offset = child_position(state, *this, *c);
		c->dispatch_render(state, x + offset.x, y + offset.y);
	}
}

void container::dispatch_reset_text(sys::state& state) {
	// Hidden children are included, unlike in dispatch_update.
	for(auto& c : children)
		c->dispatch_reset_text(state);
	on_reset_text(state);
}

owned_element container::remove_child(element* child) noexcept {
	auto it = find_child(children, child);
	if(it == children.end())
		return nullptr;
	// The rotation keeps the order of the others: taking b from a, b, c, d gives a, c, d, b, and
	// the last is then moved out to the caller, who owns it.
	std::rotate(it, it + 1, children.end());
	owned_element taken = std::move(children.back());
	children.pop_back();
	taken->parent = nullptr;
	return taken;
}

void container::move_child_to_front(element* child) noexcept {
	auto it = find_child(children, child);
	if(it == children.end() || it == children.begin())
		return;
	// The children before it shift back by one place: moving c in a, b, c gives c, a, b.
	std::rotate(children.begin(), it, it + 1);
}

void container::move_child_to_back(element* child) noexcept {
	auto it = find_child(children, child);
	if(it == children.end() || it + 1 == children.end())
		return;
	std::rotate(it, it + 1, children.end());
}

void container::add_child_to_front(owned_element child) noexcept {
	if(!child)
		return;
	// Set before the move, because child is empty afterwards.
	child->parent = this;
	children.push_back(std::move(child));
	if(children.size() > 1)
		std::rotate(children.begin(), children.end() - 1, children.end());
}

void container::add_child_to_back(owned_element child) noexcept {
	if(!child)
		return;
	child->parent = this;
	children.push_back(std::move(child));
}

element* container::find_child_by_name(sys::state& state, std::string_view name) noexcept {
	auto it = find_child_by_name_pred(children.begin(), children.end(), state, name);
	return it == children.end() ? nullptr : it->get();
}

element* container::child_at(int32_t index) noexcept {
	// The negative test comes first, as a negative index cast to size_t would become a huge
	// number.
	if(index < 0 || size_t(index) >= children.size())
		return nullptr;
	return children[size_t(index)].get();
}

// By default no name is claimed, so on_create turns to the default maker.
owned_element window::make_child(sys::state&, std::string_view, element_definition_id) {
	return nullptr;
}

void window::on_create(sys::state& state) {
	if(get_kind(base_data) != element_kind::window)
		return;
	ENGINE_ASSERT(!children_made, "a window's children are made once");
	if(children_made)
		return;
	// Set before any child is made, so a nested call cannot make them a second time.
	children_made = true;

	auto const& defs = state.ui_definitions;
	auto make = [&](element_definition_id id) {
		// An empty id or one past the loaded definitions makes no child.
		if(!id || size_t(id.index()) >= defs.gui.size())
			return;
		// Lower case, because the child tables compare names exactly.
		auto const name = parsers::lowercase(state.to_string_view(dcon::text_key(defs.gui[size_t(id.index())].name)));
		owned_element child = make_child(state, name, id);
		if(!child && state.ui_data.default_element)
			child = state.ui_data.default_element(state, id);
		if(child)
			add_child_to_back(std::move(child));
	};
	// Extension children are added first and so stand in front of the definition's own. An unnamed
	// window is left out, since its 0 would match any extension whose window name is also 0.
	if(base_data.name != 0) {
		for(auto const& added : defs.extensions) {
			if(added.window_name == base_data.name)
				make(added.definition);
		}
	}
	int32_t const first = base_data.data.window.first_child;
	int32_t const count = base_data.data.window.child_count;
	if(first != 0) {
		// Runs from the last id down while adding to the back, so later definitions stand in
		// front: first = 10 and count = 3 give 12, 11, 10.
		for(int32_t id = first + count - 1; id >= first; --id) {
			// A larger id would wrap in the cast to 16 bits and name another definition; 65537
			// would become 1.
			if(id <= int32_t(UINT16_MAX))
				make(element_definition_id(uint16_t(id)));
		}
	}
	widen_stand_in_sizes(state, *this);
}

void window::on_drag(sys::state& state, int32_t old_x, int32_t old_y, int32_t x, int32_t y, sys::key_modifiers) {
	auto const at = absolute_position(state, *this);
	int32_t const ax = at.x;
	int32_t const ay = at.y;
	int32_t const w = base_data.size_x;
	int32_t const h = base_data.size_y;
	// The drag counts only if it began inside the window. The right and bottom edges are outside:
	// ax = 100 and w = 50 accept 100 to 149.
	if(!(ax <= old_x && old_x < ax + w && ay <= old_y && old_y < ay + h))
		return;
	auto const screen = screen_size(state);
	int32_t left = ax + (x - old_x);
	// A window of 200 on a screen of 800 keeps its left edge within 0 to 600. One as wide as the
	// screen or wider is not clamped, as the upper bound could fall below 0, which std::clamp does
	// not allow.
	if(w < screen.x)
		left = std::clamp(left, 0, screen.x - w);
	int32_t top = ay + (y - old_y);
	if(h < screen.y)
		top = std::clamp(top, 0, screen.y - h);
	// The stored place is changed by the distance moved, not set to top, which is a screen
	// position.
	base_data.position_y = int16_t(uint16_t(uint32_t(base_data.position_y + (top - ay))));
	// In a right-to-left layout the stored x runs the other way, so moving 10 to the right on
	// screen subtracts 10.
	int32_t const dx = is_rtl(state) ? ax - left : left - ax;
	base_data.position_x = int16_t(uint16_t(uint32_t(base_data.position_x + dx)));
}

message_result window::test_mouse(sys::state& state, int32_t, int32_t, mouse_probe probe) {
	return tooltip_probe_only(state, *this, probe);
}

void hidden_window::on_create(sys::state& state) {
	// The children are made first, so they already exist when the window is hidden.
	window::on_create(state);
	set_visible(state, false);
}

} // namespace ui
