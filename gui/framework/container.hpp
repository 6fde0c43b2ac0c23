// Containers own an ordered vector of children and walk it; windows are containers made from a GUI
// window definition, with a child for each of its element definitions, and can be dragged.
#pragma once

#include <string_view>
#include <vector>

#include "gui/framework/element.hpp"

namespace ui {

using child_vector = std::vector<owned_element>;

// The first child, from `first` on, whose GUI name equals `name` with A-Z folded on both sides; an
// element without a name has the empty name. `last` when none does.
child_vector::iterator find_child_by_name_pred(child_vector::iterator first, child_vector::iterator last,
	sys::state const& state, std::string_view name) noexcept;

// Index 0 is the front: tested first, drawn last.
class container : public element {
public:
	child_vector children;

	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result dispatch_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) override;
	void dispatch_update(sys::state& state) override;
	message_result dispatch_broadcast(sys::state& state, typed_payload& payload) override;
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override;
	void dispatch_reset_text(sys::state& state) override;
	owned_element remove_child(element* child) noexcept override;
	void move_child_to_front(element* child) noexcept override;
	void move_child_to_back(element* child) noexcept override;
	void add_child_to_front(owned_element child) noexcept override;
	void add_child_to_back(owned_element child) noexcept override;
	element* find_child_by_name(sys::state& state, std::string_view name) noexcept override;
	element* child_at(int32_t index) noexcept override;
	~container() override = default;
};

class window : public container {
public:
	// Makes the children of a window definition; for any other definition nothing. Runs once.
	void on_create(sys::state& state) override;
	// Moves the window with the mouse, kept inside the screen.
	void on_drag(sys::state& state, int32_t old_x, int32_t old_y, int32_t x, int32_t y, sys::key_modifiers mods) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	// The window's own factory for a child, by the child's lower-cased GUI name; null for the default.
	virtual owned_element make_child(sys::state& state, std::string_view name, element_definition_id id);

private:
	bool children_made = false;
};

// A window that starts hidden: made as a window, then hidden as set_visible(false) hides it.
class hidden_window : public window {
public:
	void on_create(sys::state& state) override;
};

} // namespace ui
