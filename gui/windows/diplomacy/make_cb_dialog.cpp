// The casus-belli fabrication dialog, its list of types and the detail of the chosen one.
#include "gui/windows/diplomacy/make_cb_dialog.hpp"

#include <cmath>
#include <vector>

#include "commands/war.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "queries/military_queries.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

// Runs the dialog in which the local player chooses a casus-belli type and starts fabricating it
// against the diplomacy window's nation. The list refills itself from fabricable_cbs on each
// update, and a pressed row sends its type up to the dialog, which stores it in selected and
// updates its children. The description, the row buttons and the agree button read that choice
// back by querying upward, so selected is the one state they share. Agreeing posts a command and
// hides the dialog.
std::optional<int32_t> fabrication_days(sys::state const& state, dcon::nation_id n, dcon::cb_type_id cb) {
	if(!n || !cb)
		return std::nullopt;
	// The modifier is a fraction on top of 1. With a modifier of 0.25, a type speed of 2 and a
	// base speed of 0.5, the daily progress is 1.25 * (2 * 0.5) = 1.25, which makes 80 days.
	float const m = nations::national_modifier(state, n, sys::national_mod_offsets::cb_generation_speed_modifier);
	float const per_day = (1.0f + m) * (state.container.cb_type.construction_speed[cb] * state.defines.cb_generation_base_speed);
	// Written as a negated comparison so that a NaN is turned away along with 0 and negative
	// progress; the division below then has a positive divisor.
	if(!(per_day > 0.0f))
		return std::nullopt;
	// A started day counts as a whole one: at 1.5 a day, 66.7 becomes 67.
	return narrowing::to_int32(std::ceil(100.0f / per_day));
}

void fabricable_cbs(sys::state const& state, dcon::nation_id source, dcon::nation_id target, std::vector<dcon::cb_type_id>& out) {
	// Emptied before the null checks, so a missing nation leaves an empty list and not the rows of
	// an earlier call.
	out.clear();
	if(!source || !target)
		return;
	for(auto const c : state.container.cb_type_range()) {
		if(command::can_fabricate_cb(state, source, command::fabricate_cb_data{target, c}))
			out.push_back(c);
	}
}

namespace {

// Turns a typed id into the plain index that trigger_description takes, with -1 standing for a
// null id.
int32_t slot(auto id) {
	return id ? int32_t(id.index()) : -1;
}
// The infamy the type would cost: a truce makes it the truce-breaking one.
float infamy_of(sys::state const& s, dcon::nation_id p, dcon::nation_id t, dcon::cb_type_id c) {
	// Without both nations the truce lookup is skipped and the ordinary infamy is used.
	return p && t && military::has_truce_with(s, p, t) ? military::truce_break_cb_infamy(s, c) : military::cb_infamy(s, c);
}
// Reaching the limit exactly already counts: infamy 20 plus a cost of 5 against a limit of 25
// gives true. A null player gives false before the infamy array is read.
bool past_limit(sys::state const& s, dcon::nation_id p, dcon::nation_id t, dcon::cb_type_id c) {
	return p && s.container.nation.infamy[p] + infamy_of(s, p, t, c) >= s.defines.badboy_limit;
}

class cb_type_select_button : public tinted_button {
public:
	void on_update(sys::state& state) override {
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		auto const p = state.local_player_nation;
		auto const t = query_up<dcon::nation_id>(state, parent);
		// The tint only warns about the infamy limit; whether the button can be pressed is decided
		// separately below.
		color = c && past_limit(state, p, t, c) ? 0xC4C4FFu : 0xFFFFFFu;
		set_button_text(state, c ? text::key_to_plain_string(state, state.container.cb_type.name[c]) : std::string{});
		// The row answers with its type, the dialog above the list with the chosen one.
		auto const chosen = parent && parent->parent ? query_up<dcon::cb_type_id>(state, parent->parent) : dcon::cb_type_id{};
		// The row of the type already chosen is switched off, as choosing it again would change
		// nothing.
		disabled = c == chosen;
	}
	void button_action(sys::state& state) override {
		(void)send_up(parent, state, cb_type_selection{query_up<dcon::cb_type_id>(state, parent)});
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& out) override {
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		auto const p = state.local_player_nation;
		auto const t = query_up<dcon::nation_id>(state, parent);
		if(!c || !p || !t)
			return;
		// The warning uses the same test as the tint, so a tinted row also explains itself in its
		// tooltip.
		if(past_limit(state, p, t, c))
			text::add_key_name_line(state, out, "bramo_tt_wg_infamy_limit", 0);
		text::add_condition_line(state, out, "bramo_wg_condition_5", military::cb_conditions_satisfied(state, p, t, c));
		text::add_key_name_line(state, out, "bramo_wg_usage_trigger", 0);
		// The target nation fills the first and third slots and the player the second; swapping
		// them would describe the trigger for the wrong side.
		trigger_description(state, out, state.container.cb_type.can_use[c], slot(t), slot(p), slot(t));
	}
};
class cb_type_icon : public image {
public:
	void on_update(sys::state& state) override {
		frame = wargoal_frame(state, query_up<dcon::cb_type_id>(state, parent));
	}
};
// The class only declares make_child because the child table names this class, and the definition
// in turn needs the table.
class cb_type_row : public listbox_row<dcon::cb_type_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
constexpr child_row<cb_type_row> cb_type_row_children[] = {
	{"wargoal_icon", &child_of<cb_type_row, cb_type_icon>},
	{"select_cb", &child_of<cb_type_row, cb_type_select_button>},
};
// Children are found by name, so a name entered twice stops the build.
static_assert(child_names_unique(cb_type_row_children));
owned_element cb_type_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<cb_type_row>(cb_type_row_children, *this, state, name, id);
}
class cb_type_listbox : public listbox<cb_type_row, dcon::cb_type_id> {
public:
	std::string_view row_definition_name() override {
		return "cb_type_item";
	}
	void on_update(sys::state& state) override {
		// The items must be refilled before update_rows, which lays the rows out from them.
		fabricable_cbs(state, state.local_player_nation, query_up<dcon::nation_id>(state, parent), items);
		update_rows(state);
	}
};

class make_cb_title : public simple_text {
public:
	void on_update(sys::state& state) override {
		set_text(state, text::key_name_to_plain_string(state, "make_cbtitle"));
	}
};
class make_cb_description : public multiline_text {
public:
	void on_update(sys::state& state) override {
		// The layout writes into text_layout, so the chunks and line count of the last update are
		// emptied first; otherwise the old text would stay.
		text_layout.chunks.clear();
		text_layout.number_of_lines = 0;
		text::stacked_layout contents(state, text_layout, box_layout_parameters(state, base_data, black_text));
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		auto const t = query_up<dcon::nation_id>(state, parent);
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::country, t);
		auto box = text::open_layout_box(contents, 0);
		// The choice outlives closing the dialog, so the id is held against the number of types
		// before it indexes their names. Without a usable choice, the other text gets only the
		// country.
		if(c && c.index() < int32_t(state.container.cb_type_size())) {
			text::add_to_substitution_map(map, text::variable::type, state.container.cb_type.name[c]);
			// A fabrication that never progresses has no day count.
			if(auto const days = fabrication_days(state, state.local_player_nation, c))
				text::add_to_substitution_map(map, text::variable::days, text::int_wholenum{*days});
			else
				text::add_to_substitution_map(map, text::variable::days, std::string_view("???"));
			text::add_to_substitution_map(map, text::variable::badboy, text::fp_one_place{military::cb_infamy(state, c)});
			text::add_key_name_text_to_box(state, contents, box, "cb_creation_detail", map);
		} else {
			text::add_key_name_text_to_box(state, contents, box, "cb_creation_detail_none", map);
		}
		contents.close_box(box);
	}
};
// The agree button: on while the player may fabricate the chosen type against the nation; pressed, it
// posts the fabrication and hides the dialog.
bool can_fabricate_chosen_cb(sys::state& state, element& self) {
	auto const c = query_up<dcon::cb_type_id>(state, self.parent);
	// This is the same check that fills the list. A choice kept from another nation therefore
	// leaves the button off if the type cannot be fabricated here.
	return c && command::can_fabricate_cb(state, state.local_player_nation,
		command::fabricate_cb_data{query_up<dcon::nation_id>(state, self.parent), c});
}
void fabricate_chosen_cb(sys::state& state, element& self) {
	command::post::fabricate_cb(state, state.local_player_nation, query_up<dcon::nation_id>(state, self.parent),
		query_up<dcon::cb_type_id>(state, self.parent));
	hide_parent(state, self);
}

constexpr child_row<make_cb_dialog> make_cb_dialog_children[] = {
	{"diplo_makecb_bg", &child_of<make_cb_dialog, image>},
	{"title", &child_of<make_cb_dialog, make_cb_title>},
	{"description", &child_of<make_cb_dialog, make_cb_description>},
	{"leftshield", &child_of<make_cb_dialog, player_flag_button>},
	{"rightshield", &child_of<make_cb_dialog, nation_flag_button>},
	{"agreebutton", &action_child<make_cb_dialog, fabricate_chosen_cb, can_fabricate_chosen_cb>},
	{"declinebutton", &action_child<make_cb_dialog, hide_parent>},
	{"cb_list", &child_of<make_cb_dialog, cb_type_listbox>},
};
static_assert(child_names_unique(make_cb_dialog_children));

} // namespace

owned_element make_cb_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// The background comes from its own helper and not from a table entry, so its name is caught
	// before the lookup.
	if(name == "background")
		return make_dialog_background(*this, state, id);
	return make_child_from<make_cb_dialog>(make_cb_dialog_children, *this, state, name, id);
}

message_result make_cb_dialog::on_message(sys::state& state, typed_payload& payload) {
	if(auto* pick = payload.get<cb_type_selection>()) {
		// The choice is stored before the update is sent out, because the children query it again
		// while they update.
		selected = pick->cb;
		dispatch_update(state);
		return message_result::consumed;
	}
	// Answers a query for a type with the chosen one, which may be null. Other payloads, such as a
	// query for the nation, go back unseen so that an ancestor can take them.
	if(answer(payload, selected))
		return message_result::consumed;
	return message_result::unseen;
}

} // namespace ui
