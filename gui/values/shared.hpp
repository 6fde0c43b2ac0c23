// Element classes that many windows share: the technology folder tabs, the inset and compact
// texts, the war-goal icons and their rows, the tab buttons and the ledger's sort buttons.
#pragma once

#include "core/definitions/game_definitions.hpp"
#include "gui/framework/container.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/ledger_page.hpp"

namespace ui {

// ---- technology folder tabs ----

// The category a tab stands for, broadcast down the technology window.
struct technology_folder_category {
	culture::tech_category value = culture::tech_category::army;
};
// The window holding the tabs answers its selected category as a query.
class technology_folder_button : public checkbox {
public:
	culture::tech_category category = culture::tech_category::army;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
};
// One technology of the tree: shown only while its folder's category is the selected one.
class technology_item_window : public window {
public:
	dcon::technology_id technology;
	culture::tech_category category = culture::tech_category::none_of_them;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};

// ---- inset and compact texts ----

// A label drawn at an offset inside its box, fitted to the box less the insets.
class inset_text : public simple_text {
public:
	int16_t inset_x = 0;
	int16_t inset_y = 0;
	int16_t right_margin = 0;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void on_reset_text(sys::state& state) override;
	// The standard insets: the text stays where the definition put it in a box that reaches 25
	// further left, 15 further right and 5 further down.
	void on_create(sys::state& state) override;
};

// A multi-line text whose class writes its content on every update, two font sizes smaller unless
// bitmap fonts are on.
class compact_layout_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	virtual void populate_layout(sys::state& state, text::layout_base& writer);
	// The font the content is laid out and drawn in.
	uint16_t compact_font(sys::state& state) const noexcept;
};

// ---- war-goal icons ----

struct wargoal_info {
	dcon::nation_id added_by;
	dcon::nation_id target_nation;
	dcon::nation_id secondary_nation;
	dcon::national_identity_id associated_tag;
	dcon::state_definition_id associated_state;
	dcon::cb_type_id cb;
};
static_assert(sizeof(wargoal_info) == 12);
// A war goal being chosen: bits 0-15 secondary nation, 16-31 identity, 32-47 state, 48-63 type.
struct wargoal_choice {
	uint64_t packed = 0;
	dcon::nation_id secondary_nation() const noexcept {
		return dcon::nation_id::from_value(packed & 0xFFFF);
	}
	dcon::national_identity_id associated_tag() const noexcept {
		return dcon::national_identity_id::from_value((packed >> 16) & 0xFFFF);
	}
	dcon::state_definition_id associated_state() const noexcept {
		return dcon::state_definition_id::from_value((packed >> 32) & 0xFFFF);
	}
	dcon::cb_type_id cb() const noexcept {
		return dcon::cb_type_id::from_value((packed >> 48) & 0xFFFF);
	}
};
static_assert(sizeof(wargoal_choice) == 8);

class wargoal_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class wargoal_choice_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Rows that make their "wargoal_icon" child as their icon class; their answers are their dialogs'.
class wargoal_row : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class wargoal_choice_row : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// The frame of a casus belli type's icon: its sprite index less one, never below 0.
int32_t wargoal_frame(sys::state const& state, dcon::cb_type_id cb) noexcept;

// ---- tab buttons and ledger sort buttons ----

// The value a tab selects, and the window's current one.
struct list_filter_state {
	uint16_t value = 0;
};
class tab_button : public button {
public:
	uint16_t tab_value = 0;
	void button_action(sys::state& state) override;
	// Every tab but the current one looks disabled, yet all stay clickable.
	void render(sys::state& state, int32_t x, int32_t y) override;
};

class ledger_sort_button : public button {
public:
	uint32_t sort_key = 0;
	ledger_sort_kind key_kind = ledger_sort_kind::none;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	// The page a press asks for, given the current one.
	ledger_page next_page(ledger_page const& current) const noexcept;
};

// ---- the colony upgrade button ----

// Turns the player's colonial state that its window answers into a full state.
class colony_upgrade_button : public button {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

} // namespace ui
