// The military window's leader panel: every general and admiral of the player, sorted by a chosen
// order, their counts, the recruit buttons and the two switches of the monthly leader update.
#include <algorithm>
#include <cmath>

#include "commands/units.hpp"
#include "core/state.hpp"
#include "descriptions/explanations/leader_texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "gui/windows/military/military_window.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Builds the panel that lists all leaders of the player's nation and lets the player recruit, sort
// and reassign them. The list collects and sorts the leader ids at each update, and the texts and
// portrait of a row ask upwards through row_leader for the one they show. A sort button sends its
// order up to the window, which forwards it to the list. Recruit buttons and switches only post
// commands; counts, labels and boxes are read from the nation again at their updates. A click on a
// portrait opens the leader selection panel for the unit that leader commands.
bool live_leader(sys::state const& state, dcon::leader_id l) noexcept {
	return l && size_t(l.index()) < state.container.leader_size() && state.container.leader_is_valid(l);
}

// The row elements go through this check, so a leader who is gone since the list was built shows
// as empty instead of being read.
dcon::leader_id row_leader(sys::state& state, element* start) {
	auto const l = query_up<dcon::leader_id>(state, start);
	return live_leader(state, l) ? l : dcon::leader_id{};
}

// Null for a leader without an army, which includes the admirals, and for an army that no longer
// exists.
dcon::army_id army_of_leader(sys::state const& state, dcon::leader_id l) {
	auto const a = l ? state.container.army_leadership_of_general(l) : dcon::army_id{};
	return a && state.container.army_is_valid(a) ? a : dcon::army_id{};
}
dcon::navy_id navy_of_leader(sys::state const& state, dcon::leader_id l) {
	auto const v = l ? state.container.navy_leadership_of_admiral(l) : dcon::navy_id{};
	return v && state.container.navy_is_valid(v) ? v : dcon::navy_id{};
}

// Only armies count here: admirals and leaders without a unit get an empty name, so in the army
// order they tie with each other and come before the named armies.
std::string_view army_name_of(sys::state const& state, dcon::leader_id l) {
	auto const a = army_of_leader(state, l);
	return a ? state.to_string_view(state.container.army.name[a]) : std::string_view();
}

// A missing or out-of-range trait adds 0, so compare can sum personality and background without
// tests.
float trait_attack(sys::state const& state, dcon::leader_trait_id t) noexcept {
	auto const& c = state.container;
	return t && size_t(t.index()) < c.leader_trait_size() ? c.leader_trait.attack[t] : 0.0f;
}

// Negative when a comes first, positive when b does, 0 when the order cannot tell them apart.
int32_t compare(sys::state const& state, dcon::leader_id a, dcon::leader_id b, leader_sort order) noexcept {
	auto const& c = state.container;
	// Smaller values come first. Two values that are not comparable give 0, which leaves the
	// decision to the ids in military_leader_before.
	auto floats = [](float x, float y) { return x < y ? -1 : (y < x ? 1 : 0); };
	switch(order) {
	case leader_sort::name:
		// Compares the stored characters by their codes, not by the alphabet of a language, so
		// capitals come before small letters.
		return state.to_string_view(c.leader.name[a]).compare(state.to_string_view(c.leader.name[b]));
	case leader_sort::prestige:
		return floats(c.leader.prestige[a], c.leader.prestige[b]);
	case leader_sort::type: {
		// Generals come before admirals whatever their traits; the attack total only orders
		// leaders of the same kind. A general with 3 precedes an admiral with 1, and among
		// generals 1 precedes 3.
		bool const aa = c.leader.is_admiral.get(a), ba = c.leader.is_admiral.get(b);
		if(aa != ba)
			return aa ? 1 : -1;
		return floats(trait_attack(state, c.leader.personality[a]) + trait_attack(state, c.leader.background[a]),
			trait_attack(state, c.leader.personality[b]) + trait_attack(state, c.leader.background[b]));
	}
	case leader_sort::army:
		return army_name_of(state, a).compare(army_name_of(state, b));
	}
	// Reached only for a value outside the enumeration; the ids then decide.
	return 0;
}

class leader_order_button : public button {
public:
	leader_sort value = leader_sort::name;
	// A view, not a copy: the text must outlive the button. The keys come from string literals in
	// military_leaders_window::make_child.
	std::string_view key;
	leader_order_button(leader_sort v, std::string_view k) : value(v), key(k) { }
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, key);
	}
	// The window's on_message takes the order and gives it to the list.
	void button_action(sys::state& state) override {
		(void)send_up(parent, state, value);
	}
};

class leader_count_text : public simple_text {
public:
	bool admirals = false;
	explicit leader_count_text(bool a) : admirals(a) { }
	void on_update(sys::state& state) override {
		auto const& c = state.container;
		auto const n = state.local_player_nation;
		int32_t count = 0;
		// Without a valid player nation the loop is skipped and the text reads 0. Leaders in
		// command are counted as well as free ones.
		if(n && c.nation_is_valid(n))
			for(auto l : c.leader_loyalty_of_nation(n))
				if(c.leader.is_admiral.get(dcon::leader_id(l)) == admirals)
					++count;
		set_text(state, std::to_string(count));
	}
};

// Keeps the test for a valid player in one place; the reader functions below index the nation
// unchecked and must be called through here.
bool player_flag(sys::state const& state, bool (*read)(sys::state const&, dcon::nation_id)) {
	auto const n = state.local_player_nation;
	return n && state.container.nation_is_valid(n) && read(state, n);
}
bool creates_admirals(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.auto_create_admirals.get(n);
}
bool assigns_leaders(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.auto_assign_leaders.get(n);
}

class auto_create_checkbox : public checkbox {
public:
	// The box is active while the flag is off, and auto_create_text switches its wording on the
	// same flag. A change to one has to be matched in the other.
	bool is_active(sys::state& state) override {
		return !player_flag(state, &creates_admirals);
	}
	void button_action(sys::state& state) override {
		// Nothing is set locally; the box follows the nation's flag once the command has changed
		// it.
		command::post::toggle_auto_create_leaders(state, state.local_player_nation);
	}
};
class auto_create_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		set_text(state, text::key_name_to_plain_string(state,
			player_flag(state, &creates_admirals) ? "military_autocreate" : "military_autocreate_2"));
	}
};
class auto_assign_checkbox : public checkbox {
public:
	// Unlike the box for creating leaders, this one is active while its flag is on.
	bool is_active(sys::state& state) override {
		return player_flag(state, &assigns_leaders);
	}
	void button_action(sys::state& state) override {
		command::post::toggle_auto_assign_leaders(state, state.local_player_nation);
	}
};

class new_leader_button : public button {
public:
	bool general = true;
	explicit new_leader_button(bool g) : general(g) { }
	void on_update(sys::state& state) override {
		auto const n = state.local_player_nation;
		bool const live = n && state.container.nation_is_valid(n);
		float const cost = state.defines.leader_recruit_cost;
		// The nation is tested first, so an invalid id never indexes the points. The negated
		// comparison also turns the button off when the points are not a number.
		disabled = !live || !(state.container.nation.leadership_points[n] >= cost);
		// The number in brackets is how many leaders the points pay for now, the same number a
		// right click orders.
		set_button_text(state, text::key_name_to_plain_string(state, general ? "bramo_mw_create_1" : "bramo_mw_create_2")
			+ " (" + std::to_string(affordable_leaders(state, n)) + ")");
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		// Off while the points do not pay for one: the cost is then the unmet condition.
		text::add_condition_line_with_variable(state, contents, "bramo_mw_create_lp", !disabled, text::variable::x,
			text::fp_two_places{state.defines.leader_recruit_cost});
		// These lines appear in both states of the button; only the mark on the cost line changes.
		text::add_key_name_line(state, contents, "bramo_mw_create_lpb");
		text::add_key_name_line(state, contents, general ? "bramo_mw_controls_1" : "bramo_mw_controls_2");
	}
	void button_action(sys::state& state) override {
		command::post::make_leader(state, state.local_player_nation, general);
	}
	// As many leaders as the points pay for.
	void button_right_action(sys::state& state) override {
		// The count is taken once, before the loop, so the loop ends whether or not posted
		// commands have been carried out. With 35 points and a cost of 10, three commands go out;
		// without a valid nation, none.
		auto const n = state.local_player_nation;
		for(int32_t i = affordable_leaders(state, n); i > 0; --i)
			command::post::make_leader(state, n, general);
	}
	// Shift and ctrl change nothing about a right click on this button.
	void button_shift_right_action(sys::state& state) override {
		button_right_action(state);
	}
	void button_ctrl_right_action(sys::state& state) override {
		button_right_action(state);
	}
};

// The portrait of a row's leader; a click opens the leader panel for the unit it commands.
class military_leader_portrait : public button {
public:
	void on_update(sys::state& state) override {
		// The list holds only the player's own leaders, so the portrait from the player's culture
		// group fits.
		auto const picture = leader_portrait(state, row_leader(state, parent));
		// This element is a button, so the sprite goes into the button data, not the image data
		// that leader_photo uses. The other two outcomes leave the sprite as it stands.
		if(picture.shown == leader_picture::kind::sprite)
			base_data.data.button.sprite = picture.sprite;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		// A leader who is gone leaves the tooltip empty.
		if(auto const l = row_leader(state, parent))
			leader_description(state, l, contents, 0);
	}
	void button_action(sys::state& state) override {
		auto const l = row_leader(state, parent);
		if(!l)
			return;
		auto const& c = state.container;
		auto const player = state.local_player_nation;
		// The parent's absolute position plus the button's own offset gives the button's corner,
		// which the selection panel takes as its anchor point.
		auto const at = parent ? absolute_position_unmirrored(*parent) : xy_pair{};
		// Kept in 32 bits here: the target holds x in 16 bits, so x is clamped below, while y
		// passes through at full width.
		int32_t const x = at.x + base_data.position_x, y = at.y + base_data.position_y;
		if(c.leader.is_admiral.get(l)) {
			auto const v = navy_of_leader(state, l);
			// Asks with an empty new leader, that is, whether the player may change this navy's
			// command at all. The panel does not open when the answer is no.
			if(command::can_change_admiral(state, player, command::change_admiral_data{v, {}}))
				(void)open_window_with(state, window_id::leader_selection,
					leader_selection_target{{}, v, int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX))), y});
		} else {
			// The target carries either the army or the navy, with the other left empty, as the
			// panel tests the army first.
			auto const a = army_of_leader(state, l);
			if(command::can_change_general(state, player, command::change_general_data{a, {}}))
				(void)open_window_with(state, window_id::leader_selection,
					leader_selection_target{a, {}, int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX))), y});
		}
	}
};

// A text of the row's leader, set from it at each update.
template<std::string (*Value)(sys::state const& state, dcon::leader_id l)>
class leader_value_text : public simple_text {
public:
	// Value is called only with a live leader, so the functions below can index the leader columns
	// without checking. Otherwise the text is cleared.
	void on_update(sys::state& state) override {
		auto const l = row_leader(state, parent);
		set_text(state, l ? Value(state, l) : std::string());
	}
};

std::string name_of(sys::state const& s, dcon::leader_id l) {
	return std::string(s.to_string_view(s.container.leader.name[l]));
}
std::string trait_name(sys::state const& s, dcon::leader_trait_id t) {
	auto const& c = s.container;
	// A leader without the trait gets an empty text, as does an id past the end of the table.
	return t && size_t(t.index()) < c.leader_trait_size() ? text::key_to_plain_string(s, c.leader_trait.name[t]) : std::string();
}
std::string background_of(sys::state const& s, dcon::leader_id l) {
	return trait_name(s, s.container.leader.background[l]);
}
std::string personality_of(sys::state const& s, dcon::leader_id l) {
	return trait_name(s, s.container.leader.personality[l]);
}
std::string unit_of(sys::state const& s, dcon::leader_id l) {
	// A leader is looked up as a general first, then as an admiral; one without a unit gives an
	// empty text.
	if(auto const a = army_of_leader(s, l))
		return std::string(s.to_string_view(s.container.army.name[a]));
	if(auto const v = navy_of_leader(s, l))
		return std::string(s.to_string_view(s.container.navy.name[v]));
	return {};
}
std::string location_of(sys::state const& s, dcon::leader_id l) {
	auto const& c = s.container;
	// Starts null and stays so without a unit, which makes the text empty; a null province must
	// not index the names.
	dcon::province_id p;
	if(auto const a = army_of_leader(s, l))
		p = c.army_get_location(a);
	else if(auto const v = navy_of_leader(s, l))
		p = c.navy_get_location(v);
	return p ? text::key_to_plain_string(s, c.province.name[p]) : std::string();
}

} // namespace

bool military_leader_before(sys::state const& state, dcon::leader_id a, dcon::leader_id b, leader_sort order) noexcept {
	// The ids break ties, so the order is total and std::sort gives the same list each time. Two
	// leaders with prestige 0.2 and ids 3 and 7 put 3 first.
	int32_t const r = compare(state, a, b, order);
	return r != 0 ? r < 0 : a.value < b.value;
}

int32_t affordable_leaders(sys::state const& state, dcon::nation_id n) noexcept {
	if(!n || !state.container.nation_is_valid(n))
		return 0;
	float const cost = state.defines.leader_recruit_cost;
	float const points = state.container.nation.leadership_points[n];
	// The cost is tested before it is divided by, so a cost of 0 gives 0. Written as negations,
	// the tests also refuse values that are not numbers.
	if(!(cost > 0.0f) || !(points >= cost))
		return 0;
	// Rounds down, as a part of a leader cannot be bought: 35 points at a cost of 10 give 3.5 and
	// so 3.
	float const q = std::floor(points / cost);
	// The cap comes before the conversion, because a float too large for int32_t has no defined
	// result. It also bounds the commands one right click posts.
	return q >= 65535.0f ? 65535 : int32_t(q);
}

void military_leader_entry::on_create(sys::state& state) {
	// The base has to run before the offset from the definition is cleared.
	listbox_row<dcon::leader_id>::on_create(state);
	base_data.position_x = 0;
	base_data.position_y = 0;
}

namespace {

using entry_row = child_row<military_leader_entry>;
// One text class serves five columns: the function given as template argument decides what it
// shows. The prestige bar comes from the leader selection code and asks the row for its leader in
// the same way.
constexpr entry_row entry_children[] = {
	{"name", &child_of<military_leader_entry, leader_value_text<&name_of>>},
	{"leader", &child_of<military_leader_entry, military_leader_portrait>},
	{"background", &child_of<military_leader_entry, leader_value_text<&background_of>>},
	{"personality", &child_of<military_leader_entry, leader_value_text<&personality_of>>},
	{"use_leader", &child_of<military_leader_entry, invisible_element>},
	{"army", &child_of<military_leader_entry, leader_value_text<&unit_of>>},
	{"location", &child_of<military_leader_entry, leader_value_text<&location_of>>},
	{"leader_prestige_bar", &child_of<military_leader_entry, leader_prestige_bar>},
};
static_assert(child_names_unique(entry_children));

} // namespace

owned_element military_leader_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<military_leader_entry>(entry_children, *this, state, name, id);
}

// Rebuilds the list from the nation each time. Leaders in command are kept, unlike in the
// selection panel, which offers only free ones.
void military_leader_listbox::on_update(sys::state& state) {
	auto const& c = state.container;
	items.clear();
	auto const n = state.local_player_nation;
	if(n && c.nation_is_valid(n))
		for(auto l : c.leader_loyalty_of_nation(n))
			items.push_back(dcon::leader_id(l));
	std::sort(items.begin(), items.end(),
		[&](dcon::leader_id a, dcon::leader_id b) { return military_leader_before(state, a, b, order); });
	// Reversing after the sort turns the ties round too: ids 3 and 7 with equal prestige then show
	// 7 first.
	if(reversed)
		std::reverse(items.begin(), items.end());
	update_rows(state);
}

message_result military_leader_listbox::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* v = payload.get<leader_sort>()) {
		// Must be compared before order is overwritten. Choosing the current order again flips the
		// direction; choosing another keeps the direction, so a reversed name list becomes a
		// reversed prestige list.
		if(*v == order)
			reversed = !reversed;
		order = *v;
		on_update(state);
		return message_result::consumed;
	}
	// Other messages go to the base, so that the list's own handling still gets them.
	return listbox<military_leader_entry, dcon::leader_id>::on_message(state, payload);
}

namespace {

// The buttons that start a leader and the counts of leaders: one class each for generals and admirals.
template<bool General>
owned_element new_leader_child(military_leaders_window&, sys::state& state, element_definition_id id) {
	// The wrapper supplies the constructor argument; its unused window parameter is there to fit
	// the maker signature of the table.
	return make_element<new_leader_button>(state, id, General);
}
template<bool Admirals>
owned_element leader_count_child(military_leaders_window&, sys::state& state, element_definition_id id) {
	return make_element<leader_count_text>(state, id, Admirals);
}

using leaders_row = child_row<military_leaders_window>;
// The two flags have opposite senses: true makes a recruit button for generals, but a count of
// admirals.
constexpr leaders_row leaders_children[] = {
	{"sort_prestige_icon", &child_of<military_leaders_window, image>},
	{"leader_listbox", &kept_child<military_leaders_window, military_leader_listbox, &military_leaders_window::list>},
	{"new_general", &new_leader_child<true>},
	{"new_admiral", &new_leader_child<false>},
	{"generals", &leader_count_child<false>},
	{"admirals", &leader_count_child<true>},
	{"auto_create", &child_of<military_leaders_window, auto_create_checkbox>},
	{"auto_create_text", &child_of<military_leaders_window, auto_create_text>},
	{"auto_assign", &child_of<military_leaders_window, auto_assign_checkbox>},
	{"auto_assign_text", &child_of<military_leaders_window, simple_text>},
};
static_assert(child_names_unique(leaders_children));

} // namespace

owned_element military_leaders_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	struct sort_child {
		std::string_view name;
		leader_sort value;
		std::string_view tooltip;
	};
	// Searched before the table of children. The tooltip views handed to the buttons point at
	// literals and stay valid after this call.
	static constexpr sort_child sorts[] = {
		{"sort_leader_prestige", leader_sort::prestige, "sort_by_prestige"},
		{"sort_leader_type", leader_sort::type, "military_sort_by_type_tooltip"},
		{"sort_leader_name", leader_sort::name, "military_sort_by_name_tooltip"},
		{"sort_leader_army", leader_sort::army, "military_sort_by_assignment_tooltip"},
	};
	for(auto const& s : sorts)
		if(s.name == name)
			return make_element<leader_order_button>(state, id, s.value, s.tooltip);
	return make_child_from<military_leaders_window>(leaders_children, *this, state, name, id);
}

message_result military_leaders_window::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<leader_sort>()) {
		// The list consumes this order in its own on_message, so the message does not climb back
		// here. If it did not, the window would forward the same payload again and again.
		if(list)
			(void)send_up(list, state, payload);
		// Consumed even before the list exists, so the order does not reach the windows above.
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
