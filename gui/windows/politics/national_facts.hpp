// The politics window's facts of the nation: its national value, plurality and revanchism, the
// uncivilised overlay, the election button and the government's description, and the nation's modifiers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"

namespace ui {

class national_value_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The whole percent of a value, cut toward zero; 0 for a value that is no number.
std::string whole_percent_text(float percent);
class plurality_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class revanchism_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class unciv_overlay : public image {
public:
	void on_update(sys::state& state) override;
};
// The election button: the player's nation calls an election, when its government holds them and
// none runs.
bool can_hold_election(sys::state& state, element& self);
void hold_election(sys::state& state, element& self);
// What holding an election needs, each condition marked met or not.
void hold_election_tooltip(sys::state& state, element& self, text::multi_column_layout& contents);
// A multi-line text its class writes about the nation its parents answer.
class nation_multiline_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	virtual void populate_layout(sys::state& state, text::layout_base& writer, dcon::nation_id n) = 0;
};
// The ruling party and election facts of the nation's government.
class government_description : public nation_multiline_text {
public:
	void populate_layout(sys::state& state, text::layout_base& writer, dcon::nation_id n) override;
};
// The date of the next election: the last one's end plus the government's term.
sys::date next_election_date(sys::state const& state, dcon::nation_id n);

// A modifier of the nation and when it ends (0: never).
struct country_modifier_entry {
	sys::date expiration;
	dcon::modifier_id modifier;
	friend bool operator==(country_modifier_entry const&, country_modifier_entry const&) = default;
};
// The nation's timed modifiers in list order, then the triggered ones whose condition holds.
void country_modifiers(sys::state const& state, dcon::nation_id n, std::vector<country_modifier_entry>& out);
class country_modifier_icon : public image {
public:
	country_modifier_entry entry;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class country_modifier_item : public window {
public:
	country_modifier_icon* icon = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class country_modifiers_box : public overlapping_box<country_modifier_entry, country_modifier_item> {
public:
	std::string_view subelement_name(sys::state& state) override;
	void update_subelement(sys::state& state, country_modifier_item& sub, country_modifier_entry const& item) override;
	void on_update(sys::state& state) override;
};

} // namespace ui
