// The crisis page of the diplomacy window with its side windows and the fence sitters panel.
#include "gui/windows/diplomacy/crisis_window.hpp"

#include <algorithm>
#include <cmath>

#include "commands/peace.hpp"
#include "core/state.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Shows the current crisis on the diplomacy page and turns the player's clicks into commands or
// dialog requests. On update the elements read the crisis from the state again and keep little
// beyond flags such as `shown`, which drawing, mouse tests and clicks then go by. Children are
// mostly made by name from constant tables: a side window copies its `attacker` flag into each
// child it makes, and a fence sitter entry answers its children's nation query from its index.
// Supporting a side and declaring interest post commands, while backing down and making an offer
// send a payload up the parents. Crisis type 2 reads a state and a liberation tag, type 3 a colony
// and its colonizers.
sys::crisis_record const& crisis(sys::state const& state) {
	return state.crisis_state;
}
// Phase 3 is the last of the four stages that `crisis_status_text` names, and the one in which the
// page's buttons work.
bool heating_up(sys::state const& state) {
	return crisis(state).phase == 3;
}
dcon::nation_id leader_of(sys::state const& state, bool attacker) {
	return attacker ? crisis(state).primary_attacker : crisis(state).primary_defender;
}
// The test of `n` comes first because an empty id would otherwise equal a leader that is not
// chosen yet.
bool leads_a_side(sys::state const& state, dcon::nation_id n) {
	return n && (n == crisis(state).primary_attacker || n == crisis(state).primary_defender);
}
// Colonizers are counted in the order of the colony's colonization rows. The sponsor flags take
// row 0 for the attacker and row 1 for the defender. Without a colony, or with too few rows, the
// id is empty.
dcon::nation_id colonizer(sys::state const& state, size_t i) {
	auto const& c = state.container;
	auto const colony = crisis(state).colony;
	if(!colony)
		return {};
	auto const rows = c.colonization_of_state(colony);
	return i < rows.size() ? c.colonization.colonizer[rows[i]] : dcon::nation_id{};
}
size_t colonizer_count(sys::state const& state) {
	auto const colony = crisis(state).colony;
	return colony ? state.container.colonization_of_state(colony).size() : 0;
}
dcon::nation_id crisis_state_owner(sys::state const& state) {
	auto const& c = state.container;
	auto const st = crisis(state).state;
	// The stored state is tested for validity as well as for being set, so that ownership is not
	// read for a state that no longer exists.
	return st && c.state_instance_is_valid(st) ? c.state_ownership.nation[st] : dcon::nation_id{};
}
dcon::state_definition_id crisis_state_definition(sys::state const& state) {
	auto const& c = state.container;
	auto const st = crisis(state).state;
	return st && c.state_instance_is_valid(st) ? c.state_instance.definition[st] : dcon::state_definition_id{};
}
bool has_pending_offer(sys::state const& state, dcon::nation_id n) {
	if(!n)
		return false;
	// The relation's id is turned into a peace offer id by its raw value. Whether the nation has
	// an offer at all is then decided by the validity test.
	auto const offer = dcon::peace_offer_id(state.container.pending_peace_offer_of_nation(n).value);
	return state.container.peace_offer_is_valid(offer);
}
// The checks run from left to right, so the flag is read only for an existing nation.
bool is_great_power(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation_is_valid(n) && state.container.nation.is_great_power.get(n);
}
void add_empty_line(sys::state& state, text::layout_base& contents) {
	auto box = text::open_layout_box(contents, 0);
	text::add_line_break_to_box(state, contents, box);
	contents.close_box(box);
}

} // namespace

// The listed participants end at the first empty id, so entries must stay packed at the front.
dcon::nation_id crisis_fence_sitter(sys::state const& state, int32_t n) {
	for(auto const& e : crisis(state).participants) {
		if(!e.id)
			break;
		// The countdown runs only for undecided participants, because `&&` skips `n--` for the
		// others. With A on a side and B and C undecided, n = 1 passes over A, drops to 0 at B and
		// returns C.
		if(e.merely_interested != 0 && n-- == 0)
			return e.id;
	}
	return {};
}

// Works for any nation, not just the player. The result points into the crisis state itself, so
// use it at once and don't keep it between updates.
sys::crisis_participant const* crisis_entry_of(sys::state const& state, dcon::nation_id n) {
	if(!n)
		return nullptr;
	for(auto const& e : crisis(state).participants) {
		if(!e.id)
			break;
		if(e.id == n)
			return &e;
	}
	return nullptr;
}

// ---- the window's own texts ----

void crisis_title_text::on_update(sys::state& state) {
	auto const& c = state.container;
	dcon::state_definition_id d;
	// A crisis of another type leaves the title as it was. For these two types a missing state
	// definition clears it.
	if(crisis(state).type == 3)
		d = crisis(state).colony;
	else if(crisis(state).type == 2)
		d = crisis_state_definition(state);
	else
		return;
	set_text(state, d ? text::key_to_plain_string(state, c.state_definition.name[d]) : std::string{});
}

void crisis_subtitle_text::on_update(sys::state& state) {
	auto const& cr = crisis(state);
	if(cr.type == 2) {
		auto const holder = cr.liberation_tag ? state.container.national_identity_get_holder(cr.liberation_tag)
											  : dcon::nation_id{};
		// A tag counts as reclaiming land only when a nation holds it and owns provinces. A holder
		// with four provinces gives the reclaim text; a holder with none, or no holder, gives the
		// liberation text.
		bool const reclaim = holder && state.container.nation.owned_province_count[holder] > 0;
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::country, cr.liberation_tag);
		set_text(state, text::resolve_key_name_string(state,
			reclaim ? "crisis_description_reclaim" : "crisis_description_liberation", map));
	} else if(cr.type == 3) {
		set_text(state, text::key_name_to_plain_string(state, "crisis_description_colonize"));
	}
}

void crisis_status_text::on_update(sys::state& state) {
	// The phase is the index into this list, so the order must follow the phase numbers: 0 is no
	// crisis and 3 is heating up. A phase of 4 or more keeps the previous text.
	constexpr std::string_view keys[] = {"crisis_mode_no_crisis", "crisis_mode_finding_attacker",
		"crisis_mode_finding_defender", "crisis_mode_heating_up"};
	if(crisis(state).phase < std::size(keys))
		set_text(state, text::key_name_to_plain_string(state, keys[crisis(state).phase]));
}

void crisis_temperature_bar::on_update(sys::state& state) {
	float const t = crisis(state).temperature;
	// Temperature runs from 0 to 100 on the bar: 37.5 fills 0.375 of it and 140 fills it
	// completely. Finiteness is tested separately because clamping lets a NaN through.
	progress = heating_up(state) && std::isfinite(t) ? std::clamp(t / 100.0f, 0.0f, 1.0f) : 0.0f;
}
tooltip_behavior crisis_temperature_bar::tooltip_kind(sys::state& state) {
	return heating_up(state) ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
}
void crisis_temperature_bar::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!heating_up(state))
		return;
	float const t = crisis(state).temperature;
	// The clamp comes before the cast because converting a float outside the integer's range is
	// undefined. The fraction is cut off, so 37.9 is shown as 37.
	int64_t const whole = std::isfinite(t) ? int64_t(std::clamp(t, -1.0e9f, 1.0e9f)) : 0;
	text::add_line_with_variable(state, contents, "crisis_temperature_ex", text::variable::value, whole);
}

// ---- the side windows ----

dcon::national_identity_id crisis_leader_flag::get_current_nation(sys::state& state) {
	return identity_of(state, leader_of(state, attacker));
}
void crisis_leader_flag::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

void crisis_leader_name::on_update(sys::state& state) {
	auto const leader = leader_of(state, attacker);
	set_text(state, leader ? text::key_to_plain_string(state, text::get_name(state, leader)) : std::string{});
}

dcon::national_identity_id crisis_sponsor_flag::get_current_nation(sys::state& state) {
	auto const& cr = crisis(state);
	// In a colonial crisis the first two colonizers stand behind the sides. In a liberation crisis
	// the attacker's sponsor is the tag itself, which gives a flag even when no nation holds it,
	// and the defender's is the owner of the state.
	if(cr.type == 3)
		return identity_of(state, colonizer(state, attacker ? 0 : 1));
	if(cr.type == 2)
		return attacker ? cr.liberation_tag : identity_of(state, crisis_state_owner(state));
	return {};
}
void crisis_sponsor_flag::on_update(sys::state& state) {
	auto const identity = get_current_nation(state);
	set_current_nation(state, identity);
	auto const& cr = crisis(state);
	auto const leader = leader_of(state, attacker);
	if(cr.type == 3) {
		// The defender needs two colonizers, since its sponsor is the second one. With only one,
		// that sponsor would be an empty id, which differs from any real leader, and the flag
		// would show with no nation behind it.
		size_t const needed = attacker ? 1 : 2;
		shown = colonizer_count(state) >= needed && leader != colonizer(state, attacker ? 0 : 1) ? 1 : 0;
	} else if(cr.type == 2) {
		// The attacker's side compares identities because the tag may have no nation. The
		// defender's side can compare nations directly.
		shown = attacker ? (identity_of(state, leader) != cr.liberation_tag ? 1 : 0)
						 : (leader != crisis_state_owner(state) ? 1 : 0);
	}
}
void crisis_sponsor_flag::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		flag_button::render(state, x, y);
}
// Hiding has to be repeated here and in the tooltip: skipping only the drawing would leave an
// invisible flag that still takes the mouse.
message_result crisis_sponsor_flag::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return shown ? flag_button::test_mouse(state, x, y, probe) : message_result::unseen;
}
tooltip_behavior crisis_sponsor_flag::tooltip_kind(sys::state& state) {
	return shown ? flag_button::tooltip_kind(state) : tooltip_behavior::no_tooltip;
}

// Answers a query for a war goal with this item's own goal, so elements below it need no copy.
// Other payloads are reported as unseen.
message_result crisis_wargoal_item::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, wargoal_info(goal)))
		return message_result::consumed;
	return message_result::unseen;
}

void crisis_wargoal_box::update_subelement(sys::state& state, crisis_wargoal_item& sub, wargoal_info const& item) {
	// The goal is stored before the update is passed on, because queries made during that update
	// are answered from it.
	sub.goal = item;
	sub.dispatch_update(state);
}
void crisis_wargoal_box::on_update(sys::state& state) {
	// The crisis's goals of this side: its own one first, then those the side's participants joined with.
	contents.clear();
	int32_t const n = nations::num_crisis_wargoals(state);
	// The crisis numbers both sides' goals in one sequence, so this picks out those of the box's
	// side and keeps their order. Entries without a casus belli are left out.
	for(int32_t i = 0; i < n; ++i) {
		if(nations::crisis_wargoal_side(state, i) != attacker)
			continue;
		auto const g = nations::get_crisis_wargoal(state, i);
		if(!g.cb)
			continue;
		// The values are given by position, so their order must match the fields of
		// `wargoal_info`.
		contents.push_back(wargoal_info{g.added_by, g.target_nation, g.secondary_nation, g.wargoal_tag, g.state, g.cb});
	}
	update_subelements(state);
}

void crisis_backers_box::on_update(sys::state& state) {
	populate(state);
}
void crisis_backers_box::populate(sys::state& state) {
	contents.clear();
	auto const leader = leader_of(state, attacker);
	for(auto const& e : crisis(state).participants) {
		if(!e.id)
			break;
		// A backer has taken a side, this box's side, and is not its leader, who has a flag of its
		// own. For the defender's box `attacker` is false, so a participant with
		// `supports_attacker` 0 gives false == false and is listed.
		if(e.merely_interested == 0 && (e.supports_attacker != 0) == attacker && e.id != leader)
			contents.push_back(identity_of(state, e.id));
	}
	update_subelements(state);
}

void crisis_support_button::on_update(sys::state& state) {
	auto const player = state.local_player_nation;
	auto const* entry = crisis_entry_of(state, player);
	// Any nonzero `merely_interested` shows the button, but only the value 1 during heating up
	// enables it. A player who leads a side or is not listed never sees it.
	shown = !leads_a_side(state, player) && entry && entry->merely_interested != 0 ? 1 : 0;
	disabled = !(heating_up(state) && entry && entry->merely_interested == 1);
}
void crisis_support_button::button_action(sys::state& state) {
	// Both flags date from the last update. The click goes by them and does not read the crisis
	// again.
	if(shown && !disabled)
		command::post::take_sides_in_crisis(state, state.local_player_nation, attacker);
}
void crisis_support_button::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		button::render(state, x, y);
}
message_result crisis_support_button::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return shown ? button::test_mouse(state, x, y, probe) : message_result::unseen;
}
tooltip_behavior crisis_support_button::tooltip_kind(sys::state&) {
	return shown ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
}
void crisis_support_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_condition_line(state, contents, "crisis_back_explain_2", heating_up(state), 0);
	auto const player = state.local_player_nation;
	for(auto const& e : crisis(state).participants) {
		// Reaching the first empty entry means the player was not among those listed, so the
		// condition is shown as unmet.
		if(!e.id) {
			text::add_condition_line(state, contents, "crisis_back_explain_1", false, 0);
			break;
		}
		if(e.id == player) {
			text::add_condition_line(state, contents, "crisis_back_explain_1", e.merely_interested == 1, 0);
			break;
		}
	}
}

void crisis_back_down_button::on_update(sys::state& state) {
	auto const player = state.local_player_nation;
	// The button sits in the window of the side that would gain: in the attacker's window it is
	// shown to the primary defender, and the other way round. The test of `player` keeps an empty
	// id from matching an empty leader. A pending offer hides the button until that offer is gone.
	shown = player && player == leader_of(state, !attacker) && heating_up(state) && !has_pending_offer(state, player) ? 1 : 0;
}
void crisis_back_down_button::button_action(sys::state& state) {
	if(!shown)
		return;
	// Nothing is posted here. The request climbs from the parent, and its result is dropped on
	// purpose.
	typed_payload action(diplomacy_action{diplomacy_dialog::crisis_peace_offer});
	(void)send_up(parent, state, action);
}
void crisis_back_down_button::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		button::render(state, x, y);
}
message_result crisis_back_down_button::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return shown ? button::test_mouse(state, x, y, probe) : message_result::unseen;
}
tooltip_behavior crisis_back_down_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}

namespace {

// Each child shows its window's side.
struct of_side {
	// Runs for a child as it is made and copies the side once. Any type used with it needs an
	// `attacker` member, and a later change of the window's side would not reach the children.
	static void apply(auto& made, crisis_side_window& side, sys::state&) {
		made.attacker = side.attacker;
	}
};
template<typename T>
constexpr auto side_child = &child_with<crisis_side_window, T, of_side>;
// Names on the left are those of the definition's children. An element made here without `of_side`
// would keep its default and act for the attacker in both windows.
constexpr child_row<crisis_side_window> side_children[] = {
	{"country_flag", side_child<crisis_leader_flag>},
	{"sponsored_flag", side_child<crisis_sponsor_flag>},
	{"country_name", side_child<crisis_leader_name>},
	{"wargoals", side_child<crisis_wargoal_box>},
	{"backers", &child_with<crisis_side_window, crisis_backers_box, of_side, moved_by<0, -6>>},
	{"support_side", side_child<crisis_support_button>},
	{"back_down", side_child<crisis_back_down_button>},
};
// Children are looked up by name, so a repeated name is stopped at compile time.
static_assert(child_names_unique(side_children));

} // namespace

owned_element crisis_side_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<crisis_side_window>(side_children, *this, state, name, id);
}

// ---- the fence sitters panel ----

dcon::national_identity_id crisis_fence_sitter_flag::get_current_nation(sys::state& state) {
	// The flag stores no index. It asks upwards from its parent, and the entry holding it answers
	// with its fence sitter.
	return identity_of(state, query_up<dcon::nation_id>(state, parent));
}
void crisis_fence_sitter_flag::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

namespace {

bool may_make_offers(sys::state const& state) {
	auto const player = state.local_player_nation;
	// Making an offer takes at least 1 diplomatic point: 1.0 is enough, 0.9 is not. `player` is
	// tested first because its id indexes the points.
	return player && state.container.nation.diplomatic_points[player] >= 1.0f && leads_a_side(state, player)
		&& heating_up(state);
}

// The entry's button: asks for the crisis offer dialog to the entry's fence sitter.
bool can_make_crisis_offer(sys::state& state, element& self) {
	return may_make_offers(state) && dialog_was_made(state, self.parent, made_dialog::crisis_offer);
}
void make_crisis_offer(sys::state& state, element& self) {
	// The target is asked for at the click, so the offer goes to whoever holds the entry's place
	// at that moment. An empty place sends nothing.
	auto const n = query_up<dcon::nation_id>(state, self.parent);
	if(!n || !self.parent || !dialog_was_made(state, self.parent, made_dialog::crisis_offer))
		return;
	typed_payload target(crisis_offer_target{n});
	(void)send_up(self.parent, state, target);
}
void crisis_offer_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	// A dialog that was never made gets its own line ahead of the usual text, since it disables
	// the button whatever the crisis conditions are.
	if(!dialog_was_made(state, self.parent, made_dialog::crisis_offer))
		add_no_dialog_line(state, contents);
	text::add_key_name_line(state, contents, "crisis_offer_button", 0);
	add_empty_line(state, contents);
	text::add_condition_line(state, contents, "crisis_offer_button_ex_1", leads_a_side(state, state.local_player_nation), 0);
	text::add_condition_line(state, contents, "crisis_offer_button_ex_2", heating_up(state), 0);
}

// The join entry's button: the player's great power takes an interest in the crisis.
bool can_add_crisis_interest(sys::state& state, element&) {
	return is_great_power(state, state.local_player_nation) && heating_up(state);
}
void add_crisis_interest(sys::state& state, element&) {
	command::post::become_interested_in_crisis(state, state.local_player_nation);
}
void crisis_interest_tooltip(sys::state& state, element&, text::multi_column_layout& contents) {
	auto const player = state.local_player_nation;
	text::add_key_name_line(state, contents, "crisis_add_interest_button", 0);
	add_empty_line(state, contents);
	text::add_condition_line(state, contents, "crisis_add_interest_button_ex_1", is_great_power(state, player), 0);
	text::add_condition_line(state, contents, "crisis_add_interest_button_ex_2", heating_up(state), 0);
	// The tooltip can be built without a valid player nation, so the id is checked before the
	// points are read. The condition then shows as unmet.
	bool const points = player && state.container.nation_is_valid(player)
		&& state.container.nation.diplomatic_points[player] >= 1.0f;
	text::add_condition_line(state, contents, "crisis_add_interest_button_ex_3", points, 0);
}

} // namespace

// Stopping `dispatch_render` rather than `render` hides the entry's children along with it, and
// `hit_test` does the same for the mouse.
void crisis_panel_entry::dispatch_render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		window::dispatch_render(state, x, y);
}
hit_result crisis_panel_entry::hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return shown ? window::hit_test(state, x, y, probe) : hit_result{};
}

void crisis_fence_sitter_entry::on_update(sys::state& state) {
	// Places close up when someone takes a side: if fence sitter 0 of three does so, the former 1
	// and 2 move to entries 0 and 1, and entry 2 hides.
	shown = crisis_fence_sitter(state, index) ? 1 : 0;
}
message_result crisis_fence_sitter_entry::on_message(sys::state& state, typed_payload& payload) {
	// The nation is looked up from the index when asked for, not stored, so the flag and the offer
	// button follow the same list.
	if(answer(payload, [&] { return crisis_fence_sitter(state, index); }))
		return message_result::consumed;
	return message_result::unseen;
}

namespace {

constexpr child_row<crisis_fence_sitter_entry> crisis_fence_sitter_entry_children[] = {
	{"country_flag", &child_of<crisis_fence_sitter_entry, crisis_fence_sitter_flag>},
	{"make_offer", &action_child<crisis_fence_sitter_entry, make_crisis_offer, can_make_crisis_offer, crisis_offer_tooltip>},
};
static_assert(child_names_unique(crisis_fence_sitter_entry_children));

} // namespace

owned_element crisis_fence_sitter_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<crisis_fence_sitter_entry>(crisis_fence_sitter_entry_children, *this, state, name, id);
}

void crisis_join_entry::on_update(sys::state& state) {
	auto const player = state.local_player_nation;
	// Being listed in any role hides the entry, so it disappears once the player's interest has
	// been recorded among the participants.
	shown = is_great_power(state, player) && !leads_a_side(state, player) && !crisis_entry_of(state, player) ? 1 : 0;
}
owned_element crisis_join_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "join_button")
		return make_action_button<add_crisis_interest, can_add_crisis_interest, crisis_interest_tooltip>(state, id);
	return nullptr;
}

void crisis_fence_sitters_window::on_create(sys::state& state) {
	window::on_create(state);
	// A panel without the entry definitions makes no entries.
	for(int32_t i = 0; i < 6; ++i) {
		// A missing definition ends the loop and leaves the remaining `entries` null, so code
		// using that array must allow for null.
		auto entry = make_element_by_name<crisis_fence_sitter_entry>(state, "fence_sitter_entry");
		if(!entry)
			break;
		entry->index = i;
		// The remainder gives the column and the quotient the row: entry 4 lands at x = 70 * 1 =
		// 70 and y = 75 * 1 = 75.
		entry->base_data.position_x = int16_t(70 * (i % 3));
		entry->base_data.position_y = int16_t(75 * (i / 3));
		// The plain pointer is taken before the move, which empties `entry`. The window owns the
		// element from then on, and the array only refers to it.
		entries[i] = entry.get();
		add_child_to_front(std::move(entry));
	}
	if(auto made = make_element_by_name<crisis_join_entry>(state, "join_fence_sitter_entry")) {
		made->base_data.position_x = 137;
		made->base_data.position_y = 58;
		// `join` stays null when its definition is missing, independently of the six entries.
		join = made.get();
		add_child_to_front(std::move(made));
	}
}

// ---- the window ----

namespace {

// The side goes in through the constructor because `of_side` reads it while the children are being
// made. Set afterwards, it would leave the defender's children with the default, the attacker.
template<bool Attacker>
owned_element side_window_child(crisis_window&, sys::state& state, element_definition_id id) {
	// The side is known before the children are made.
	return make_element<crisis_side_window>(state, id, Attacker);
}
// Both side windows share one class and differ only in the template argument, so a change to
// `crisis_side_window` affects both.
constexpr child_row<crisis_window> crisis_children[] = {
	{"crisis_title", &child_of<crisis_window, crisis_title_text>},
	{"crisis_sub_title", &child_of<crisis_window, crisis_subtitle_text>},
	{"crisis_temperature", &child_of<crisis_window, crisis_temperature_bar>},
	{"crisis_status_label", &child_of<crisis_window, crisis_status_text>},
	{"attacker_win", &side_window_child<true>},
	{"defender_win", &side_window_child<false>},
	{"fence_sitters_win", &child_of<crisis_window, crisis_fence_sitters_window>},
};
static_assert(child_names_unique(crisis_children));

} // namespace

owned_element crisis_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<crisis_window>(crisis_children, *this, state, name, id);
}

owned_element make_crisis_window(sys::state& state, element_definition_id definition) {
	return make_element<crisis_window>(state, definition);
}

} // namespace ui
