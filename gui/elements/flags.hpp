// Flag buttons: the flag of a nation (or of the rebels) drawn through the definition's sprite, its
// name in the tooltip; and the overlapping boxes that show one small element per item in a row of
// fixed width, pushed together when they do not fit, with the flag and truce items of the
// nations' relation boxes.
#pragma once

#include <string_view>
#include <vector>

#include "core/dates.hpp"
#include "gui/framework/container.hpp"
#include "gui/elements/buttons.hpp"

namespace ui {

// The identity the nation holds; none for no nation or one past the table.
[[nodiscard]] dcon::national_identity_id identity_of(sys::state const& state, dcon::nation_id n);

class flag_button : public button {
public:
	uint32_t flag_texture_handle = 0;

	virtual dcon::national_identity_id get_current_nation(sys::state& state);
	virtual dcon::rebel_faction_id get_current_rebel_faction(sys::state& state);
	// Chooses the flag: identity 0 is the rebels'.
	virtual void set_current_nation(sys::state& state, dcon::national_identity_id identity);

	// The diplomacy window on the nation holding the identity, when it owns provinces.
	void button_action(sys::state& state) override;
	// The flag (through the sprite's mask, centred, or over the box), then the sprite over it.
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;

protected:
	// The standard choice of the flag texture.
	void choose_flag(sys::state& state, dcon::national_identity_id identity);
};

// A flag button that takes its flag again on every update.
class nation_flag_button : public flag_button {
public:
	void on_update(sys::state& state) override;
};

// The item of a flag box: keeps the identity its box gives it.
class flag_list_item : public flag_button {
public:
	dcon::national_identity_id identity;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void set_current_nation(sys::state& state, dcon::national_identity_id id) override;
	void on_update(sys::state& state) override;
};

// The item of the truce box: a nation and the day its truce ends.
class truce_list_item : public flag_button {
public:
	dcon::nation_id nation;
	sys::date until;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The flag of a unit panel on the map: the nation, else the identity, else the rebel faction its
// ancestors answer, with the flag drawn as a flag button draws it.
class unit_panel_flag : public button {
public:
	uint32_t flag_texture_handle = 0;

	void on_update(sys::state& state) override;
	// The diplomacy window on the unit's nation (or the nation the rebels rise in), when it owns
	// provinces.
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The texture of an identity's flag in a variant; identity 0 is the rebels' (in the plain variant).
uint32_t unit_flag_texture(sys::state& state, dcon::national_identity_id identity, uint8_t type);
// The flag a unit panel shows for what `start` and its ancestors answer: the nation, else the
// identity, else the rebels'.
uint32_t unit_panel_flag_texture(sys::state& state, element* start);

// The layout of an overlapping box's row: the step between items and the first item's x. Never
// converts a non-finite value.
struct overlapping_layout {
	int32_t step = 0;
	int32_t first_x = 0;
};
overlapping_layout lay_out_overlapping(int32_t width, float spacing, int32_t subelement_width, uint64_t count,
		uint8_t format) noexcept;

// A row of sub-elements, one per item, made from the sub-element definition as needed and hidden
// (not destroyed) when the items shrink.
template<typename Item, typename Sub>
class overlapping_box : public window {
public:
	int16_t subelement_width = 0;
	std::vector<Sub*> subelements;
	std::vector<Item> contents;

	virtual std::string_view subelement_name(sys::state&) {
		return "flag_list_flag";
	}
	virtual void update_subelement(sys::state& state, Sub& sub, Item const& item) = 0;
	// Makes the missing sub-elements and places and shows one per item.
	void update_subelements(sys::state& state);
};

// A box of the flags of the nations one nation is related to in one way.
class overlapping_flags_box : public overlapping_box<dcon::national_identity_id, flag_list_item> {
public:
	dcon::nation_id current_nation;
	void update_subelement(sys::state& state, flag_list_item& sub, dcon::national_identity_id const& item) override;
	// Asks the ancestors for the nation; nation 0 keeps the items and layout as they are.
	void on_update(sys::state& state) override;
	// Fills the items, then lays them out.
	virtual void populate(sys::state& state) = 0;
};

class overlapping_friendly_flags : public overlapping_flags_box {
public:
	void populate(sys::state& state) override;
};
class overlapping_cordial_flags : public overlapping_flags_box {
public:
	void populate(sys::state& state) override;
};
class overlapping_sphere_flags : public overlapping_flags_box {
public:
	void populate(sys::state& state) override;
};
class overlapping_puppet_flags : public overlapping_flags_box {
public:
	void populate(sys::state& state) override;
};
class overlapping_ally_flags : public overlapping_flags_box {
public:
	void populate(sys::state& state) override;
};
class overlapping_enemy_flags : public overlapping_flags_box {
public:
	void populate(sys::state& state) override;
};

struct truce_entry {
	dcon::nation_id nation;
	sys::date until;
};
class overlapping_truce_flags : public overlapping_box<truce_entry, truce_list_item> {
public:
	dcon::nation_id current_nation;
	void update_subelement(sys::state& state, truce_list_item& sub, truce_entry const& item) override;
	void on_update(sys::state& state) override;
	void populate(sys::state& state);
};

} // namespace ui

#include "gui/elements/flags_box.inl"
