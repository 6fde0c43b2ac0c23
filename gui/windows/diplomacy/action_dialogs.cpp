// The rival great-power picker of the influence actions.
#include "gui/windows/diplomacy/action_dialogs.hpp"

#include <iterator>

#include "commands/influence.hpp"
#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "text/formats.hpp"
#include "text/resolved.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The label of a button from a key; no text when the key is not in the key table.
void label_from_key(sys::state& state, button& b, std::string_view key) {
	b.set_button_text(state, state.find_key(key) ? text::key_name_to_plain_string(state, key) : std::string{});
}


// A made button with the label of a key.
owned_element labelled(owned_element made, sys::state& state, std::string_view key) {
	// The cast is unchecked, so the element passed in must really be a button. A null element is
	// passed through unlabelled, and the caller gets null back.
	if(made)
		label_from_key(state, static_cast<button&>(*made), key);
	return made;
}


// Status bits of great power g's relationship with t. A null nation or a missing relationship
// gives 0, so each flag test on the result fails. The lookup takes the target first and the great
// power second, the reverse of this function's own parameters.
uint8_t status_of(sys::state const& s, dcon::nation_id g, dcon::nation_id t) {
	auto const r = g && t ? s.container.find_gp_relationship(t, g) : dcon::gp_relationship_id{};
	return r ? s.container.gp_relationship.status[r] : uint8_t(0);
}

// ---- the rival great power

struct influence_keys {
	std::string_view title;
	std::string_view description;
	// Shown by the agree button's tooltip when the picked great power is the player's own nation.
	std::string_view first;
};
// In the order of the actions.
constexpr influence_keys influence_table[] = {
	{"discredittitle", "discredit_desc", "discredit_explain_1"},
	{"expeladvisorstitle", "expeladvisors_desc", "expel_explain_1"},
	{"banembassytitle", "banembassy_desc", "ban_explain_1"},
	{"decreaseopiniontitle", "decreaseopinion_desc", "dec_op_explain_1"},
};
// Ties the row count to decrease_opinion being the last enumerator. It cannot notice rows in the
// wrong order, so a new action needs its row at the matching position.
static_assert(std::size(influence_table) == size_t(influence_action::decrease_opinion) + 1);
influence_keys const& keys_of(influence_action action) {
	return influence_table[size_t(action)];
}
float influence_cost(sys::state const& s, influence_action action) {
	switch(action) {
	case influence_action::discredit:
		return s.defines.discredit_influence_cost;
	case influence_action::expel_advisors:
		return s.defines.expeladvisors_influence_cost;
	case influence_action::ban_embassy:
		return s.defines.banembassy_influence_cost;
	case influence_action::decrease_opinion:
		return s.defines.decreaseopinion_influence_cost;
	}
	// Reached just for a value outside the four enumerators.
	return 0.0f;
}

// The great power of the option that encloses the element, looked up by rank on each call. It
// therefore follows a change in the ranking instead of sticking to the nation seen when the dialog
// was built.
dcon::nation_id option_power(sys::state& state, element* from) {
	return nations::get_nth_great_power(state, query_up<gp_option_index>(state, from).index);
}
// The great power picked in the dialog. An index below 0 or above 255 gives the null nation, which
// influence_action_allowed refuses, so the agree button stays off without a valid pick.
dcon::nation_id chosen_power(sys::state& state, element* from) {
	int32_t const i = query_up<selected_great_power>(state, from).index;
	return i >= 0 && i < 256 ? nations::get_nth_great_power(state, uint16_t(i)) : dcon::nation_id{};
}

class gp_select_title : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const action = query_up<current_influence_action>(state, parent).action;
		set_text(state, text::key_name_to_plain_string(state, keys_of(action).title));
	}
};
class gp_select_description : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const action = query_up<current_influence_action>(state, parent).action;
		auto const key = keys_of(action).description;
		// These two descriptions are filled in with a duration in days, so they go through a
		// substitution map. The other two are plain texts.
		if(action == influence_action::discredit || action == influence_action::ban_embassy) {
			float const days = action == influence_action::discredit ? state.defines.discredit_days : state.defines.banembassy_days;
			auto const k = state.find_key(key);
			// With no text for the key, the key itself is shown rather than an empty description.
			if(!k) {
				set_text(state, key);
				return;
			}
			text::substitution_map map;
			text::add_to_substitution_map(map, text::variable::days, text::int_wholenum{narrowing::to_int32(days)});
			set_text(state, text::resolve_string(state, k, map));
			return;
		}
		set_text(state, text::key_name_to_plain_string(state, key));
	}
};

// The agree button: on while the player may aim the dialog's action at the picked great power;
// pressed, it posts the action and hides the dialog.
bool can_agree_influence_action(sys::state& state, element& self) {
	// Reads action, target and rival through the same queries that agree_influence_action uses, so
	// what is tested here is what gets posted.
	auto const action = query_up<current_influence_action>(state, self.parent).action;
	return influence_action_allowed(state, action, query_up<dcon::nation_id>(state, self.parent), chosen_power(state, self.parent));
}
void agree_influence_action(sys::state& state, element& self) {
	auto const action = query_up<current_influence_action>(state, self.parent).action;
	auto const target = query_up<dcon::nation_id>(state, self.parent);
	auto const rival = chosen_power(state, self.parent);
	auto const player = state.local_player_nation;
	// The rival is the great power whose standing is acted on, and the target is the nation where
	// it happens. A new action needs a case here as well as in influence_action_allowed,
	// influence_cost and the tooltip.
	switch(action) {
	case influence_action::discredit:
		command::post::discredit_advisors(state, player, target, rival);
		break;
	case influence_action::expel_advisors:
		command::post::expel_advisors(state, player, target, rival);
		break;
	case influence_action::ban_embassy:
		command::post::ban_embassy(state, player, target, rival);
		break;
	case influence_action::decrease_opinion:
		command::post::decrease_opinion(state, player, target, rival);
		break;
	}
	// Hides the dialog once the command is posted, without waiting for its outcome.
	hide_parent(state, self);
}
// Spells out the conditions one by one instead of asking influence_action_allowed, which gives a
// single yes or no. A rule changed in the command checks has to be changed here too, or the
// tooltip will disagree with the button.
void influence_action_tooltip(sys::state& state, element& self, text::multi_column_layout& out) {
	auto const action = query_up<current_influence_action>(state, self.parent).action;
	auto const p = state.local_player_nation;
	auto const t = query_up<dcon::nation_id>(state, self.parent);
	auto const g = chosen_power(state, self.parent);
	auto const& c = state.container;
	// The player's own relationship with the target. When there is none, status and level count as
	// 0 and the influence condition below fails.
	auto const mine = p && t ? c.find_gp_relationship(t, p) : dcon::gp_relationship_id{};
	uint8_t const my_status = mine ? c.gp_relationship.status[mine] : uint8_t(0);
	uint8_t const my_level = my_status & nations::influence::level_mask;
	uint8_t const their_level = g && t ? nations::get_influence_level(state, g, t) : uint8_t(0);
	float const cost = influence_cost(state, action);
	// This line and the sphere line after it appear just when they block the action. The general
	// conditions that follow are listed whether met or not.
	if(g == p)
		text::add_condition_line(state, out, keys_of(action).first, false);
	if(action == influence_action::decrease_opinion && g && t && c.nation.in_sphere_of[t] == g)
		text::add_condition_line(state, out, "dec_op_explain_2", false);
	// Testing the relationship first keeps the influence from being read through a null id. With a
	// cost of 50, an influence of 50 passes and 49.9 fails.
	text::add_condition_line_with_variable(state, out, "iaction_explain_1", mine && cost <= c.gp_relationship.influence[mine],
		text::variable::x, text::int_wholenum{narrowing::to_int32(cost)});
	// This is the player's own ban in the target nation. The rival's ban matters for discrediting
	// alone and is tested in that case below.
	text::add_condition_line(state, out, "iaction_explain_2", (my_status & nations::influence::is_banned) == 0);
	text::add_condition_line(state, out, "iaction_explain_3", !(p && t && military::are_at_war(state, p, t)));
	switch(action) {
	case influence_action::discredit:
		text::add_condition_line(state, out, "discredit_explain_2", my_level != nations::influence::level_hostile);
		text::add_condition_line(state, out, "discredit_explain_3", (status_of(state, g, t) & nations::influence::is_banned) == 0);
		break;
	case influence_action::expel_advisors:
		// Expelling is refused at two levels, opposed and hostile, while discrediting is refused
		// at hostile alone.
		text::add_condition_line(state, out, "expel_explain_2",
			my_level != nations::influence::level_opposed && my_level != nations::influence::level_hostile);
		break;
	case influence_action::ban_embassy:
		// Written as the levels that qualify, not those that fail: banning needs friendly or in
		// sphere, so a level between these and opposed passes for expelling but not here.
		text::add_condition_line(state, out, "ban_explain_2",
			my_level == nations::influence::level_friendly || my_level == nations::influence::level_in_sphere);
		break;
	case influence_action::decrease_opinion:
		text::add_condition_line(state, out, "dec_op_explain_3", my_level != nations::influence::level_hostile);
		// Listed just when the rival is already at hostile, so it is absent while the condition is
		// met.
		if(their_level == nations::influence::level_hostile)
			text::add_condition_line(state, out, "dec_op_explain_4", false);
		break;
	}
	// A level equal to the rival's is enough. The player need not stand higher.
	text::add_condition_line(state, out, "iaction_explain_4",
		my_level == their_level || nations::influence::is_greater_level(my_level, their_level));
}

// The option's flag picks it.
class gp_option_flag : public nation_flag_button {
public:
	// The option does not handle this message itself, so it travels on to the dialog, which stores
	// the index and refreshes its children.
	void button_action(sys::state& state) override {
		if(parent)
			(void)send_up(parent, state, select_great_power{query_up<gp_option_index>(state, parent).index});
	}
};
// An icon drawn, and with a tooltip, only while its rule holds.
class gp_option_icon : public image {
public:
	uint8_t bit = 0; // 0: the selected option; else the bit of the pair's status
	// A view that owns no text: what it points at must outlive the icon. The keys given in this
	// dialog are string literals. Empty means no tooltip.
	std::string_view tooltip_key;
	// Worked out afresh on each call, with nothing cached, so drawing and tooltip agree with the
	// current selection and status.
	bool shown(sys::state& state) {
		if(bit == 0)
			return query_up<gp_option_index>(state, parent).index == query_up<selected_great_power>(state, parent).index;
		// The target is asked for from the option's parent, not from the option, because the
		// option answers the nation question with its own great power. Starting one level lower
		// would compare the great power with itself.
		return (status_of(state, option_power(state, parent), query_up<dcon::nation_id>(state, parent ? parent->parent : nullptr)) & bit) != 0;
	}
	// The icon stays in the element tree while its rule fails. Drawing is merely skipped.
	void render(sys::state& state, int32_t x, int32_t y) override {
		if(shown(state))
			image::render(state, x, y);
	}
	tooltip_behavior tooltip_kind(sys::state& state) override {
		return !tooltip_key.empty() && shown(state) ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& out) override {
		auto const g = option_power(state, parent);
		auto const t = query_up<dcon::nation_id>(state, parent ? parent->parent : nullptr);
		auto const r = g && t ? state.container.find_gp_relationship(t, g) : dcon::gp_relationship_id{};
		// The relationship holds one expiry date, so the discredited and banned icons of an option
		// show the same date when both bits are set. Without a relationship the date is a default
		// one.
		sys::date const until = r ? state.container.gp_relationship.penalty_expires_date[r] : sys::date{};
		text::add_line_with_variable(state, out, tooltip_key, text::variable::x, until);
	}
};
template<uint8_t Bit>
owned_element option_icon(sys::state& state, element_definition_id id, std::string_view tooltip) {
	auto made = make_element<gp_option_icon>(state, id);
	if(made) {
		made->bit = Bit;
		made->tooltip_key = tooltip;
	}
	return made;
}
class gp_option_opinion : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const t = query_up<dcon::nation_id>(state, parent ? parent->parent : nullptr);
		// The status is handed over whole, flag bits included, not masked down to the level.
		set_text(state, text::get_influence_level_name(state, status_of(state, option_power(state, parent), t)));
	}
};
class gp_option_influence : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const g = option_power(state, parent);
		auto const t = query_up<dcon::nation_id>(state, parent ? parent->parent : nullptr);
		auto const r = g && t ? state.container.find_gp_relationship(t, g) : dcon::gp_relationship_id{};
		// A great power without a relationship to the target is shown with zero influence instead
		// of blank text.
		set_text(state, text::format_float(r ? state.container.gp_relationship.influence[r] : 0.0f, 1));
	}
};

// One great power of the ranking. It answers the nation question with its great power, so that
// its flag and name show it; its standing is read against the dialog's target.
class gp_select_option : public window {
public:
	// Position in the great power ranking, starting at 0. The dialog sets it right after making
	// the option.
	uint8_t index = 0;
	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(answer(payload, gp_option_index{index})
				|| answer(payload, [&] { return nations::get_nth_great_power(state, index); }))
			return message_result::consumed;
		// Other messages are left for the dialog: the pick sent by the flag, and questions about
		// the selection.
		return message_result::unseen;
	}
	// Defined after the child table, because the table's rows name this class and the function
	// reads the table.
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
constexpr child_row<gp_select_option> gp_select_option_children[] = {
	{"country_flag", &child_of<gp_select_option, gp_option_flag>},
	{"country_name", &child_of<gp_select_option, nation_name_text>},
	{"country_opinion", &child_of<gp_select_option, gp_option_opinion>},
	{"country_influence", &child_of<gp_select_option, gp_option_influence>},
};
static_assert(child_names_unique(gp_select_option_children));
owned_element gp_select_option::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// The three icons are made here rather than in the table because each needs its own status bit
	// and tooltip key. The selection mark uses bit 0 and an empty key, so it has no tooltip.
	if(name == "country_selected")
		return option_icon<0>(state, id, {});
	if(name == "country_discredited")
		return option_icon<nations::influence::is_discredited>(state, id, "dp_inf_tooltip_discredit");
	if(name == "country_banned_embassy")
		return option_icon<nations::influence::is_banned>(state, id, "dp_inf_tooltip_ban");
	return make_child_from<gp_select_option>(gp_select_option_children, *this, state, name, id);
}

} // namespace

// Null nations and a target that no longer exists are refused before the command's own check runs.
// Whether the rival may be the player is left to that check.
bool influence_action_allowed(sys::state const& s, influence_action action, dcon::nation_id target, dcon::nation_id rival) {
	auto const p = s.local_player_nation;
	if(!p || !target || !rival || !s.container.nation_is_valid(target))
		return false;
	// Target first, rival second, as in the posted commands. Both are nation ids, so swapping them
	// would still compile.
	command::influence_action_data const d{target, rival};
	switch(action) {
	case influence_action::discredit:
		return command::can_discredit_advisors(s, p, d);
	case influence_action::expel_advisors:
		return command::can_expel_advisors(s, p, d);
	case influence_action::ban_embassy:
		return command::can_ban_embassy(s, p, d);
	case influence_action::decrease_opinion:
		return command::can_decrease_opinion(s, p, d);
	}
	return false;
}

namespace {

// The right shield takes its nation from the dialog's answer to the nation question, which is the
// target.
constexpr child_row<gp_select_dialog> gp_select_dialog_children[] = {
	{"title", &child_of<gp_select_dialog, gp_select_title>},
	{"description", &child_of<gp_select_dialog, gp_select_description>},
	{"leftshield", &child_of<gp_select_dialog, player_flag_button>},
	{"rightshield", &child_of<gp_select_dialog, nation_flag_button>},
};
static_assert(child_names_unique(gp_select_dialog_children));

} // namespace

// The two buttons carry functions and a label, and the background has its own maker, so they are
// handled ahead of the table. Declining hides the dialog and posts nothing.
owned_element gp_select_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "agreebutton")
		return labelled(make_action_button<agree_influence_action, can_agree_influence_action, influence_action_tooltip>(state, id),
			state, "ok");
	if(name == "declinebutton")
		return labelled(make_action_button<hide_parent>(state, id), state, "cancel");
	if(name == "background")
		return make_dialog_background(*this, state, id);
	return make_child_from<gp_select_dialog>(gp_select_dialog_children, *this, state, name, id);
}

void gp_select_dialog::on_create(sys::state& state) {
	window::on_create(state);
	auto const* start = definition_of(state, definition_or_report(state, "gpselectoptionpos"));
	auto const option_id = definition_or_report(state, "gpselectoption");
	auto const* option = definition_of(state, option_id);
	// The same count of great-power slots as the diplomacy window's panels.
	uint32_t const count = great_power_panel_count(state.defines.great_nations_count);
	// If either definition is missing, the dialog is still created, but with no great powers to
	// pick.
	if(!start || !option)
		return;
	for(uint32_t i = 0; i < count; ++i) {
		auto made = make_element<gp_select_option>(state, option_id);
		if(!made)
			break;
		made->index = uint8_t(i);
		// Options fill columns of two, top to bottom, then left to right. With a start of (10, 20)
		// and options of 100 by 40, option 5 falls in column 2, row 1, at (210, 60).
		made->base_data.position_x = int16_t(start->position_x + int32_t(i / 2) * option->size_x);
		made->base_data.position_y = int16_t(start->position_y + int32_t(i % 2) * option->size_y);
		made->parent = this;
		// The plain pointer must be taken before the move on the next line, which hands ownership
		// to the dialog's children and leaves made empty.
		options.push_back(made.get());
		add_child_to_front(std::move(made));
	}
}

message_result gp_select_dialog::on_message(sys::state& state, typed_payload& payload) {
	if(auto* pick = payload.get<select_great_power>()) {
		selected = pick->index;
		// Follows the assignment so that the children, when updated, already read the new
		// selection.
		dispatch_update(state);
		return message_result::consumed;
	}
	// These answers are the context the children work from: the picked index, the action, and the
	// target as the nation. Options answer the nation question themselves, so elements inside them
	// reach this target by asking from above their option.
	if(answer(payload, selected_great_power{selected})
			|| answer(payload, current_influence_action{action})
			|| answer(payload, target))
		return message_result::consumed;
	return message_result::unseen;
}

} // namespace ui
