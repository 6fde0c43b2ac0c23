// The confirmation dialog of a diplomacy action kind and the rival great-power picker of the
// influence actions.
#include "gui/windows/diplomacy/action_dialogs.hpp"

#include "commands/alliances.hpp"
#include "commands/influence.hpp"
#include "commands/relations.hpp"
#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/texts.hpp"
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

// Hides the dialog it sits in.
class dialog_close_button : public button {
public:
	void button_action(sys::state& state) override {
		if(parent)
			parent->set_visible(state, false);
	}
};

template<typename T>
owned_element labelled(sys::state& state, element_definition_id id, std::string_view key) {
	auto made = make_element<T>(state, id);
	if(made)
		label_from_key(state, *made, key);
	return made;
}

// The dialog's background takes the dialog's size, whatever its own definition says.
owned_element background_of(element& dialog, sys::state& state, element_definition_id id) {
	auto made = make_element<draggable_target>(state, id);
	if(made) {
		made->base_data.size_x = dialog.base_data.size_x;
		made->base_data.size_y = dialog.base_data.size_y;
	}
	return made;
}

uint8_t status_of(sys::state const& s, dcon::nation_id g, dcon::nation_id t) {
	auto const r = g && t ? s.container.find_gp_relationship(t, g) : dcon::gp_relationship_id{};
	return r ? s.container.gp_relationship.status[r] : uint8_t(0);
}

// ---- confirmation

struct confirm_keys {
	std::string_view title;
	std::string_view description;
};
constexpr confirm_keys confirm_table[] = {
	{"alliancetitle", "alliancenewdesc"},
	{"cancelalliancetitle", "breakalliancenewdesc"},
	{"callallytitle", "callally_desc"},
	{"askmilitaryaccesstitle", "askmilitaryaccess_desc"},
	{"cancelaskmilitaryaccesstitle", "cancelaskmilitaryaccess_desc"},
	{"givemilitaryaccesstitle", "givemilitaryaccess_desc"},
	{"cancelgivemilitaryaccesstitle", "cancelgivemilitaryaccess_desc"},
	{"increaserelationtitle", "increaserelation_desc"},
	{"decreaserelationtitle", "decreaserelation_desc"},
	{"warsubsidiestitle", "warsubsidies_desc"},
	{"cancel_warsubsidiestitle", "cancel_warsubsidies_desc"},
	{"wartitle", "war_desc"},
	{"give_unit_commandtitle", "give_unit_command_desc"},
	{"cancel_unit_commandtitle", "cancel_unit_command_desc"},
	{"increaseopiniontitle", "increaseopinion_desc"},
	{"addtospheretitle", "addtosphere_desc"},
	{"removefromspheretitle", "removefromsphere_desc"},
	{"make_cbtitle", "make_cb_desc"},
	{"make_peacetitle", "make_peace_desc"},
};
confirm_keys keys_of(uint8_t kind) {
	return kind < std::size(confirm_table) ? confirm_table[kind] : confirm_keys{};
}

class confirm_title : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const key = keys_of(query_up<diplomacy_confirm_kind>(state, parent).kind).title;
		set_text(state, key.empty() ? std::string{} : text::key_name_to_plain_string(state, key));
	}
};
class confirm_description : public multiline_text {
public:
	void on_update(sys::state& state) override {
		text_layout.chunks.clear();
		text_layout.number_of_lines = 0;
		auto const key = keys_of(query_up<diplomacy_confirm_kind>(state, parent).kind).description;
		if(key.empty())
			return;
		// A key without a text shows its name.
		text::stacked_layout writer(state, text_layout, box_layout_parameters(state, base_data, black_text));
		auto box = text::open_layout_box(writer, 0);
		text::add_key_name_text_to_box(state, writer, box, key);
		writer.close_box(box);
	}
};
class confirm_agree : public button {
public:
	void on_update(sys::state& state) override {
		disabled = !confirm_allowed(state, query_up<diplomacy_confirm_kind>(state, parent).kind, query_up<dcon::nation_id>(state, parent));
	}
	void button_action(sys::state& state) override {
		auto const kind = query_up<diplomacy_confirm_kind>(state, parent).kind;
		auto const target = query_up<dcon::nation_id>(state, parent);
		// The press is checked again: the state may have moved since the last update.
		if(confirm_allowed(state, kind, target))
			confirm_post(state, kind, target);
		if(parent)
			parent->set_visible(state, false);
	}
};

// For each war the local player takes part in, in the order of its participations.
template<typename F>
void for_each_war_of(sys::state const& s, dcon::nation_id a, F&& f) {
	if(!a)
		return;
	for(auto p : s.container.war_participant_of_nation(a))
		f(s.container.war_participant.war[p]);
}

} // namespace

bool confirm_allowed(sys::state const& s, uint8_t kind, dcon::nation_id t) {
	auto const a = s.local_player_nation;
	if(!a || !t || !s.container.nation_is_valid(t))
		return false;
	command::alliance_target_data const at{t};
	command::relations_target_data const rt{t};
	command::influence_target_data const it{t};
	switch(kind) {
	case 0:
		return command::can_ask_for_alliance(s, a, at);
	case 1:
		return command::can_cancel_alliance(s, a, at);
	case 2: {
		bool any = false;
		for_each_war_of(s, a, [&](dcon::war_id w) { any = any || command::can_call_to_arms(s, a, command::call_to_arms_data{t, w}); });
		return any;
	}
	case 3:
		return command::can_ask_for_military_access(s, a, at);
	case 4:
		return command::can_cancel_military_access(s, a, at);
	case 5:
		return command::can_give_military_access(s, a, at);
	case 6:
		return command::can_cancel_given_military_access(s, a, at);
	case 7:
		return command::can_increase_relations(s, a, rt);
	case 8:
		return command::can_decrease_relations(s, a, rt);
	case 9:
		return command::can_give_war_subsidies(s, a, rt);
	case 10:
		return command::can_cancel_war_subsidies(s, a, rt);
	case 14:
		return command::can_increase_opinion(s, a, it);
	case 15:
		return command::can_add_to_sphere(s, a, it);
	case 16:
		return command::can_remove_from_sphere(s, a, command::influence_action_data{t, s.container.nation.in_sphere_of[t]});
	default:
		return false;
	}
}

void confirm_post(sys::state& s, uint8_t kind, dcon::nation_id t) {
	auto const a = s.local_player_nation;
	switch(kind) {
	case 0:
		command::post::ask_for_alliance(s, a, t);
		break;
	case 1:
		command::post::cancel_alliance(s, a, t);
		break;
	case 2:
		// One call per war; the game thread drops those the ally cannot join.
		for_each_war_of(s, a, [&](dcon::war_id w) { command::post::call_to_arms(s, a, t, w); });
		break;
	case 3:
		command::post::ask_for_military_access(s, a, t);
		break;
	case 4:
		command::post::cancel_military_access(s, a, t);
		break;
	case 5:
		command::post::give_military_access(s, a, t);
		break;
	case 6:
		command::post::cancel_given_military_access(s, a, t);
		break;
	case 7:
		command::post::increase_relations(s, a, t);
		break;
	case 8:
		command::post::decrease_relations(s, a, t);
		break;
	case 9:
		command::post::give_war_subsidies(s, a, t);
		break;
	case 10:
		command::post::cancel_war_subsidies(s, a, t);
		break;
	case 14:
		command::post::increase_opinion(s, a, t);
		break;
	case 15:
		command::post::add_to_sphere(s, a, t);
		break;
	case 16:
		// The sphere leader as it is at the press.
		command::post::remove_from_sphere(s, a, t, s.container.nation.in_sphere_of[t]);
		break;
	default:
		break;
	}
}

owned_element diplomacy_confirm_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "title")
		return make_element<confirm_title>(state, id);
	if(name == "description")
		return make_element<confirm_description>(state, id);
	if(name == "agreebutton")
		return labelled<confirm_agree>(state, id, "agree");
	if(name == "declinebutton")
		return labelled<dialog_close_button>(state, id, "decline");
	if(name == "leftshield")
		return make_element<player_flag_button>(state, id);
	if(name == "rightshield")
		return make_element<nation_flag_button>(state, id);
	if(name == "background")
		return background_of(*this, state, id);
	return nullptr;
}

message_result diplomacy_confirm_dialog::on_message(sys::state&, typed_payload& payload) {
	if(payload.holds<diplomacy_confirm_kind>()) {
		payload.assign(diplomacy_confirm_kind{kind});
		return message_result::consumed;
	}
	return message_result::unseen;
}

// ---- the rival great power

namespace {

struct influence_keys {
	std::string_view title;
	std::string_view description;
	std::string_view first;
};
constexpr influence_keys influence_table[] = {
	{"discredittitle", "discredit_desc", "discredit_explain_1"},
	{"expeladvisorstitle", "expeladvisors_desc", "expel_explain_1"},
	{"banembassytitle", "banembassy_desc", "ban_explain_1"},
	{"decreaseopiniontitle", "decreaseopinion_desc", "dec_op_explain_1"},
};
bool known_action(int32_t action) {
	return action >= 0 && action < 4;
}
float influence_cost(sys::state const& s, int32_t action) {
	switch(action) {
	case 0:
		return s.defines.discredit_influence_cost;
	case 1:
		return s.defines.expeladvisors_influence_cost;
	case 2:
		return s.defines.banembassy_influence_cost;
	default:
		return s.defines.decreaseopinion_influence_cost;
	}
}

dcon::nation_id option_power(sys::state& state, element* from) {
	return nations::get_nth_great_power(state, query_up<gp_option_index>(state, from).index);
}
dcon::nation_id chosen_power(sys::state& state, element* from) {
	int32_t const i = query_up<selected_great_power>(state, from).index;
	return i >= 0 && i < 256 ? nations::get_nth_great_power(state, uint16_t(i)) : dcon::nation_id{};
}

class gp_select_title : public simple_text {
public:
	void on_update(sys::state& state) override {
		int32_t const action = query_up<current_influence_action>(state, parent).action;
		if(known_action(action))
			set_text(state, text::key_name_to_plain_string(state, influence_table[action].title));
	}
};
class gp_select_description : public simple_text {
public:
	void on_update(sys::state& state) override {
		int32_t const action = query_up<current_influence_action>(state, parent).action;
		if(!known_action(action))
			return;
		auto const key = influence_table[action].description;
		if(action == 0 || action == 2) {
			float const days = action == 0 ? state.defines.discredit_days : state.defines.banembassy_days;
			auto const k = state.find_key(key);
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

class gp_select_agree : public button {
public:
	void on_update(sys::state& state) override {
		int32_t const action = query_up<current_influence_action>(state, parent).action;
		if(known_action(action))
			disabled = !influence_action_allowed(state, action, query_up<dcon::nation_id>(state, parent), chosen_power(state, parent));
	}
	void button_action(sys::state& state) override {
		int32_t const action = query_up<current_influence_action>(state, parent).action;
		auto const target = query_up<dcon::nation_id>(state, parent);
		auto const rival = chosen_power(state, parent);
		auto const player = state.local_player_nation;
		if(influence_action_allowed(state, action, target, rival)) {
			switch(action) {
			case 0:
				command::post::discredit_advisors(state, player, target, rival);
				break;
			case 1:
				command::post::expel_advisors(state, player, target, rival);
				break;
			case 2:
				command::post::ban_embassy(state, player, target, rival);
				break;
			case 3:
				command::post::decrease_opinion(state, player, target, rival);
				break;
			}
		}
		if(parent)
			parent->set_visible(state, false);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& out) override {
		int32_t const action = query_up<current_influence_action>(state, parent).action;
		if(!known_action(action))
			return;
		auto const p = state.local_player_nation;
		auto const t = query_up<dcon::nation_id>(state, parent);
		auto const g = chosen_power(state, parent);
		auto const& c = state.container;
		auto const mine = p && t ? c.find_gp_relationship(t, p) : dcon::gp_relationship_id{};
		uint8_t const my_status = mine ? c.gp_relationship.status[mine] : uint8_t(0);
		uint8_t const my_level = my_status & nations::influence::level_mask;
		uint8_t const their_level = g && t ? nations::get_influence_level(state, g, t) : uint8_t(0);
		float const cost = influence_cost(state, action);
		if(g == p)
			text::add_condition_line(state, out, influence_table[action].first, false);
		if(action == 3 && g && t && c.nation.in_sphere_of[t] == g)
			text::add_condition_line(state, out, "dec_op_explain_2", false);
		text::add_condition_line_with_variable(state, out, "iaction_explain_1", mine && cost <= c.gp_relationship.influence[mine],
			text::variable::x, text::int_wholenum{narrowing::to_int32(cost)});
		text::add_condition_line(state, out, "iaction_explain_2", (my_status & nations::influence::is_banned) == 0);
		text::add_condition_line(state, out, "iaction_explain_3", !(p && t && military::are_at_war(state, p, t)));
		switch(action) {
		case 0:
			text::add_condition_line(state, out, "discredit_explain_2", my_level != nations::influence::level_hostile);
			text::add_condition_line(state, out, "discredit_explain_3", (status_of(state, g, t) & nations::influence::is_banned) == 0);
			break;
		case 1:
			text::add_condition_line(state, out, "expel_explain_2",
				my_level != nations::influence::level_opposed && my_level != nations::influence::level_hostile);
			break;
		case 2:
			text::add_condition_line(state, out, "ban_explain_2",
				my_level == nations::influence::level_friendly || my_level == nations::influence::level_in_sphere);
			break;
		case 3:
			text::add_condition_line(state, out, "dec_op_explain_3", my_level != nations::influence::level_hostile);
			if(their_level == nations::influence::level_hostile)
				text::add_condition_line(state, out, "dec_op_explain_4", false);
			break;
		}
		text::add_condition_line(state, out, "iaction_explain_4",
			my_level == their_level || nations::influence::is_greater_level(my_level, their_level));
	}
};

// The option's flag picks it.
class gp_option_flag : public nation_flag_button {
public:
	void button_action(sys::state& state) override {
		if(parent)
			(void)send_up(parent, state, select_great_power{query_up<gp_option_index>(state, parent).index});
	}
};
// An icon drawn, and with a tooltip, only while its rule holds.
class gp_option_icon : public image {
public:
	uint8_t bit = 0; // 0: the selected option; else the bit of the pair's status
	std::string_view tooltip_key;
	bool shown(sys::state& state) {
		if(bit == 0)
			return query_up<gp_option_index>(state, parent).index == query_up<selected_great_power>(state, parent).index;
		return (status_of(state, option_power(state, parent), query_up<dcon::nation_id>(state, parent ? parent->parent : nullptr)) & bit) != 0;
	}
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
		set_text(state, text::get_influence_level_name(state, status_of(state, option_power(state, parent), t)));
	}
};
class gp_option_influence : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const g = option_power(state, parent);
		auto const t = query_up<dcon::nation_id>(state, parent ? parent->parent : nullptr);
		auto const r = g && t ? state.container.find_gp_relationship(t, g) : dcon::gp_relationship_id{};
		set_text(state, text::format_float(r ? state.container.gp_relationship.influence[r] : 0.0f, 1));
	}
};

// One great power of the ranking. It answers the nation question with its great power, so that
// its flag and name show it; its standing is read against the dialog's target.
class gp_select_option : public window {
public:
	uint8_t index = 0;
	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(payload.holds<gp_option_index>()) {
			payload.assign(gp_option_index{index});
			return message_result::consumed;
		}
		if(payload.holds<dcon::nation_id>()) {
			payload.assign(nations::get_nth_great_power(state, index));
			return message_result::consumed;
		}
		return message_result::unseen;
	}
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if(name == "country_flag")
			return make_element<gp_option_flag>(state, id);
		if(name == "country_name")
			return make_element<nation_name_text>(state, id);
		if(name == "country_selected")
			return option_icon<0>(state, id, {});
		if(name == "country_discredited")
			return option_icon<nations::influence::is_discredited>(state, id, "dp_inf_tooltip_discredit");
		if(name == "country_banned_embassy")
			return option_icon<nations::influence::is_banned>(state, id, "dp_inf_tooltip_ban");
		if(name == "country_opinion")
			return make_element<gp_option_opinion>(state, id);
		if(name == "country_influence")
			return make_element<gp_option_influence>(state, id);
		return nullptr;
	}
};

} // namespace

bool influence_action_allowed(sys::state const& s, int32_t action, dcon::nation_id target, dcon::nation_id rival) {
	auto const p = s.local_player_nation;
	if(!p || !target || !rival || !s.container.nation_is_valid(target))
		return false;
	command::influence_action_data const d{target, rival};
	switch(action) {
	case 0:
		return command::can_discredit_advisors(s, p, d);
	case 1:
		return command::can_expel_advisors(s, p, d);
	case 2:
		return command::can_ban_embassy(s, p, d);
	case 3:
		return command::can_decrease_opinion(s, p, d);
	default:
		return false;
	}
}

owned_element gp_select_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "title")
		return make_element<gp_select_title>(state, id);
	if(name == "description")
		return make_element<gp_select_description>(state, id);
	if(name == "agreebutton")
		return labelled<gp_select_agree>(state, id, "ok");
	if(name == "declinebutton")
		return labelled<dialog_close_button>(state, id, "cancel");
	if(name == "leftshield")
		return make_element<player_flag_button>(state, id);
	if(name == "rightshield")
		return make_element<nation_flag_button>(state, id);
	if(name == "background")
		return background_of(*this, state, id);
	return nullptr;
}

void gp_select_dialog::on_create(sys::state& state) {
	window::on_create(state);
	auto const* start = definition_of(state, definition_or_report(state, "gpselectoptionpos"));
	auto const option_id = definition_or_report(state, "gpselectoption");
	auto const* option = definition_of(state, option_id);
	// The same count of great-power slots as the diplomacy window's panels.
	uint32_t const count = great_power_panel_count(state.defines.great_nations_count);
	if(!start || !option)
		return;
	for(uint32_t i = 0; i < count; ++i) {
		auto made = make_element<gp_select_option>(state, option_id);
		if(!made)
			break;
		made->index = uint8_t(i);
		made->base_data.position_x = int16_t(start->position_x + int32_t(i / 2) * option->size_x);
		made->base_data.position_y = int16_t(start->position_y + int32_t(i % 2) * option->size_y);
		made->parent = this;
		options.push_back(made.get());
		add_child_to_front(std::move(made));
	}
}

message_result gp_select_dialog::on_message(sys::state& state, typed_payload& payload) {
	if(auto* pick = payload.get<select_great_power>()) {
		selected = pick->index;
		dispatch_update(state);
		return message_result::consumed;
	}
	if(payload.holds<selected_great_power>()) {
		payload.assign(selected_great_power{selected});
		return message_result::consumed;
	}
	if(payload.holds<current_influence_action>()) {
		payload.assign(current_influence_action{action});
		return message_result::consumed;
	}
	if(payload.holds<dcon::nation_id>()) {
		payload.assign(target);
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
