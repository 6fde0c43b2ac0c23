// The element: one node of the interface's tree. It keeps its own copy of the GUI definition it was
// made from, its parent and a hidden flag, and answers a fixed, ordered set of virtual operations for
// hit tests, input, typed messages, updates, drawing, tooltips and its children.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/interface/gfx_objects.hpp"
#include "core/interface/gui_element_definition.hpp"
#include "gui/framework/input_keys.hpp"

namespace sys {
struct state;
}
namespace text {
struct multi_column_layout;
}

namespace ui {

class element;
class typed_payload;

// The answer of every handler; a higher answer wins where answers are combined.
enum class message_result : uint8_t { unseen = 0, seen = 1, consumed = 2 };
// Why a point is tested.
enum class mouse_probe : uint8_t { click = 0, tooltip = 1, scroll = 2 };
// How often an element's tooltip text is built.
enum class tooltip_behavior : uint8_t {
	built_on_arrival = 0,
	rebuilt_after_updates = 1,
	rebuilt_every_frame = 2,
	no_tooltip = 3,
};

constexpr message_result greater_result(message_result a, message_result b) noexcept {
	return uint8_t(a) >= uint8_t(b) ? a : b;
}

// The element a point falls on (null when none) and the point relative to it.
struct hit_result {
	element* under_mouse = nullptr;
	xy_pair relative_location = {0, 0};
};

using owned_element = std::unique_ptr<element>;

class element {
public:
	element_definition base_data = {};
	element* parent = nullptr;
	uint8_t flags = 0;

	static constexpr uint8_t is_invisible_mask = 0x01;
	// Made from a definition whose sprite no sprite file defines, or whose texture cannot be read.
	static constexpr uint8_t sprite_missing_mask = 0x02;
	// Without its sprite and without a size of its own: the size it has is a stand-in, which its
	// window or list may widen once its siblings are made.
	static constexpr uint8_t size_stand_in_mask = 0x04;
	// A picture without its sprite that does nothing when pressed: a press on it, and the tooltip
	// probe when it has no tooltip, belong to the sibling behind it (set by the image as it is made;
	// a button never has it).
	static constexpr uint8_t passes_presses_mask = 0x08;

	element() noexcept = default;
	element(element const&) = delete;
	element& operator=(element const&) = delete;

	bool is_visible() const noexcept {
		return (flags & is_invisible_mask) == 0;
	}
	// Shown after being hidden: an update, then on_show; hidden after being shown: on_hide.
	void set_visible(sys::state& state, bool visible);

	// Where the child's box starts inside the parent, by the child's orientation.
	static xy_pair child_position_unmirrored(element const& parent, element const& child) noexcept;
	// The same, mirrored in x under a right-to-left locale.
	static xy_pair child_position(sys::state& state, element const& parent, element const& child) noexcept;

	// Sizes an icon or button definition without a size from its sprite.
	static void set_size_from_sprite(sys::state& state, element_definition& definition);
	// The element stands without its sprite: the sprite's name is defined by no sprite file, or the
	// sprite's texture could not be read. Classes draw a neutral frame in its place.
	bool sprite_missing(sys::state& state) const noexcept;

	// ---- the virtual operations, in their fixed order ----
	virtual hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe);
	virtual message_result dispatch_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods);
	virtual message_result dispatch_lbutton_up(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods,
		bool under_mouse);
	virtual message_result dispatch_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods);
	virtual message_result dispatch_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods);
	virtual message_result dispatch_scroll(sys::state& state, int32_t x, int32_t y, float amount, sys::key_modifiers mods);
	virtual message_result dispatch_mouse_move(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods);
	virtual void dispatch_update(sys::state& state);
	virtual message_result dispatch_broadcast(sys::state& state, typed_payload& payload);
	virtual void dispatch_render(sys::state& state, int32_t x, int32_t y);
	virtual void dispatch_reset_text(sys::state& state);
	virtual void dispatch_drag_end(sys::state& state);
	virtual tooltip_behavior tooltip_kind(sys::state& state);
	virtual void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents);
	virtual message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe);
	virtual message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods);
	virtual message_result on_lbutton_up(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods,
		bool under_mouse);
	virtual message_result on_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods);
	virtual message_result on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods);
	virtual message_result on_scroll(sys::state& state, int32_t x, int32_t y, float amount, sys::key_modifiers mods);
	virtual message_result on_mouse_move(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods);
	virtual message_result on_message(sys::state& state, typed_payload& payload);
	virtual message_result on_broadcast(sys::state& state, typed_payload& payload);
	virtual void render(sys::state& state, int32_t x, int32_t y);
	virtual void on_update(sys::state& state);
	virtual void on_create(sys::state& state);
	virtual void on_drag(sys::state& state, int32_t old_x, int32_t old_y, int32_t x, int32_t y, sys::key_modifiers mods);
	virtual void on_text(sys::state& state, uint32_t code_point);
	virtual void on_show(sys::state& state);
	virtual void on_hide(sys::state& state);
	virtual void on_reset_text(sys::state& state);
	virtual void on_drag_end(sys::state& state);
	virtual owned_element remove_child(element* child) noexcept;
	virtual void move_child_to_front(element* child) noexcept;
	virtual void move_child_to_back(element* child) noexcept;
	// Only containers take children: on a leaf this is a broken precondition.
	virtual void add_child_to_front(owned_element child) noexcept;
	virtual void add_child_to_back(owned_element child) noexcept;
	virtual element* find_child_by_name(sys::state& state, std::string_view name) noexcept;
	virtual element* child_at(int32_t index) noexcept;
	virtual ~element() = default;
};

// Position of the element's box on the screen, in interface units (16-bit wrap per component).
xy_pair absolute_position(sys::state& state, element const& e) noexcept;
xy_pair absolute_position_unmirrored(element const& e) noexcept;

// The last channel of pixel (x, y) of a texture whose pixel data is kept; 0 when it keeps none or
// the point lies outside it.
uint8_t sprite_alpha_at(sys::state& state, int32_t x, int32_t y, dcon::texture_id texture);

// The current locale writes right to left.
bool is_rtl(sys::state const& state) noexcept;
// The screen's size in interface units: the size of the in-game root.
xy_pair screen_size(sys::state const& state) noexcept;

// Shared bodies that many element classes reuse.
message_result tooltip_probe_only(sys::state& state, element& e, mouse_probe probe) noexcept;

// An element that hides itself when it is made; windows make one for a definition they do not show.
class invisible_element : public element {
public:
	void on_create(sys::state& state) override;
};

// Turns the element's box a quarter: position (x, y) and size (w, h) become (x - h, y + h - w), (h, w).
void turn_box_a_quarter(element& e) noexcept;

} // namespace ui
