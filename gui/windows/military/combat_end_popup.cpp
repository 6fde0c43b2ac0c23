// The end-of-combat popups and their loss tables, and the pools of closed popups.
#include "gui/windows/military/combat_end_popup.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

#include "core/state.hpp"
#include "descriptions/explanations/leader_texts.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/conditional.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "mapview/map_view.hpp"
#include "queries/province_kinds.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

using land_report = military::land_battle_report;
using naval_report = military::naval_battle_report;

// Lets one popup template serve both kinds of battle, with the report type choosing the fields,
// the pool, the definition and the texts. Reports popped from the two queues go to show_popup,
// which stores each in a pooled or new popup. The popup's children fetch it back through report_of
// at every update, and closing returns the popup to the pool of its own kind.
template<typename Report>
constexpr bool is_land = std::is_same_v<Report, land_report>;

template<typename Report>
Report const* report_of(sys::state& state, element* start) {
	// The popup answers with the address of its own report, so the pointer is good only while that
	// popup lives, and after a reuse it shows the next battle. Callers test for null.
	return query_up<Report const*>(state, start);
}

// Whether the player led the attacking side.
template<typename Report>
bool player_attacked(Report const& r) {
	// Equal outcomes mean the same side: a won attack compares 1 with 1 and a lost attack 0 with
	// 0. A player who won while the attacker lost was defending.
	return r.player_won == r.attacker_won;
}

template<typename Report>
dcon::leader_id leader_of(sys::state const& state, Report const& r, bool ours) {
	// For a defending player, ours gives false == true, so the defender's leader is read; the
	// enemy's gives false == false, so the attacker's is.
	bool const attacker = player_attacked(r) == ours;
	dcon::leader_id l;
	if constexpr(is_land<Report>)
		l = attacker ? r.attacking_general : r.defending_general;
	else
		l = attacker ? r.attacking_admiral : r.defending_admiral;
	auto const& c = state.container;
	// The report can outlive its leader. The index is checked against the container's size before
	// validity is asked, and a leader that is gone reads as none.
	return l && size_t(l.index()) < c.leader_size() && c.leader_is_valid(l) ? l : dcon::leader_id{};
}

void destroy_popup(element* e) {
	delete e;
}

// Each pool may hold popups of one report type only, because show_popup casts what it takes out
// without a check.
template<typename Report>
std::vector<ui::state::pooled_element>& pool_of(sys::state& state) {
	if constexpr(is_land<Report>)
		return state.ui_data.spare_popups;
	else
		return state.ui_data.naval_popup_pool;
}

template<typename Report>
constexpr std::string_view popup_name = is_land<Report> ? "endoflandcombatpopup" : "endofnavalcombatpopup";

template<typename Report>
class won_image : public conditional_image {
public:
	bool won = true;
	explicit won_image(bool w) : won(w) { }
	void on_update(sys::state& state) override {
		auto const* r = report_of<Report>(state, parent);
		shown = r && (r->player_won != 0) == won;
	}
};

template<typename Report>
class battle_name_text : public simple_text_element {
public:
	void on_update(sys::state& state) override {
		auto const* r = report_of<Report>(state, parent);
		auto const p = r ? r->battle_location : dcon::province_id{};
		// An empty or out-of-range province leaves the name blank, and the title is then just the
		// battle_of text and a space.
		std::string name = p && size_t(p.index()) < state.container.province_size()
			? text::key_to_plain_string(state, state.container.province.name[p]) : std::string();
		set_text(state, text::key_name_to_plain_string(state, "battle_of") + " " + name);
	}
};

template<typename Report>
class leader_portrait_image : public image {
public:
	bool ours = true;
	uint16_t default_sprite = 0;
	explicit leader_portrait_image(bool o) : ours(o) { }
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const* r = report_of<Report>(state, parent);
		leader_description(state, r ? leader_of(state, *r, ours) : dcon::leader_id{}, contents, 0);
	}
	void on_update(sys::state& state) override {
		// The definition's own sprite is remembered before a portrait first replaces it, because a
		// reused popup needs it back when its next battle has no leader.
		if(default_sprite == 0)
			default_sprite = base_data.data.image.sprite;
		auto const* r = report_of<Report>(state, parent);
		auto const l = r ? leader_of(state, *r, ours) : dcon::leader_id{};
		if(!l) {
			base_data.data.image.sprite = default_sprite;
			return;
		}
		auto const picture = leader_portrait_of_own_culture(state, l, !is_land<Report>);
		if(picture.shown == leader_picture::kind::sprite)
			base_data.data.image.sprite = picture.sprite;
	}
};

template<typename Report>
class popup_leader_name : public simple_text_element {
public:
	bool ours = true;
	explicit popup_leader_name(bool o) : ours(o) { }
	void on_update(sys::state& state) override {
		auto const* r = report_of<Report>(state, parent);
		auto const l = r ? leader_of(state, *r, ours) : dcon::leader_id{};
		if(l)
			set_text(state, state.to_string_view(state.container.leader.name[l]));
		else
			set_text(state, text::key_name_to_plain_string(state, "no_leader"));
	}
};

text::text_colour sign_colour(float v) {
	return v > 0.0f ? text::text_colour::green : (v < 0.0f ? text::text_colour::red : text::text_colour::white);
}

template<typename Report>
class prestige_text : public single_color_text {
public:
	bool ours = true;
	explicit prestige_text(bool o) : ours(o) { }
	void on_update(sys::state& state) override {
		auto const* r = report_of<Report>(state, parent);
		// The report holds one change, seen from the player's side, and the enemy's is its
		// negative: 1.5 shows as 1.50 in green for us and -1.50 in red for them.
		float const v = r ? (ours ? r->prestige_change : -r->prestige_change) : 0.0f;
		set_text(state, text::format_float(v, 2));
		color = sign_colour(v);
	}
};

class blank_text : public single_color_text {
public:
	void on_update(sys::state& state) override {
		set_text(state, "");
	}
};

template<typename Report>
class warscore_text : public single_color_text {
public:
	void on_update(sys::state& state) override {
		auto const* r = report_of<Report>(state, parent);
		bool const won = r && r->player_won;
		std::string const number = text::format_float(r ? r->war_score : 0.0f, 1);
		// Only a won naval battle gets a plus sign: a score of 2.5 reads +2.5 there and 2.5 after
		// a land victory. The colour follows the outcome and not the number.
		set_text(state, !is_land<Report> && won ? "+" + number : number);
		color = won ? text::text_colour::green : text::text_colour::red;
	}
};

template<typename Report>
class result_text : public single_color_text {
public:
	void on_update(sys::state& state) override {
		auto const* r = report_of<Report>(state, parent);
		bool const won = r && r->player_won;
		set_text(state, text::key_name_to_plain_string(state, won ? "you_won" : "you_lost"));
		color = won ? text::text_colour::dark_green : text::text_colour::dark_red;
	}
};

// Hides the popup and puts it back into its pool.
template<typename Report>
void put_back(sys::state& state, element* popup) {
	popup->set_visible(state, false);
	auto* root = state.ui_data.root.get();
	if(!root || popup->parent != root)
		return;
	// Ownership moves from the root to the pool, whose entry carries its own deleter. If the root
	// gives nothing back, nothing is added, so the pool gets no null entry.
	if(auto taken = root->remove_child(popup))
		pool_of<Report>(state).emplace_back(taken.release(), &destroy_popup);
}

// The agree button puts the popup back into its pool; the other one looks at the battle's province.
template<typename Report>
void close_popup(sys::state& state, element& self) {
	if(auto* popup = self.parent)
		put_back<Report>(state, popup);
}

template<typename Report>
void go_to_battle(sys::state& state, element& self) {
	auto const* r = report_of<Report>(state, self.parent);
	auto const p = r ? r->battle_location : dcon::province_id{};
	// A sea province is turned away here too, so the button does nothing for a battle fought at
	// sea.
	if(!p || size_t(p.index()) >= state.container.province_size() || !provinces::is_land(state, p))
		return;
	auto& view = state.map_view;
	// Compared before the assignment below, which would make the two equal.
	view.selection_changed = view.selected_province != p;
	view.selected_province = p;
	set_selected_province(state, p);
	// Zooms in to at least 8 but keeps a closer view: 3 becomes 8, while 12 stays 12.
	view.zoom = std::max(view.zoom, 8.0f);
	map::center_map_on_province(state, p);
}

// ---- the loss tables

enum class loss_column : uint8_t { start, lost, left };

// One side's strength and loss of a kind (1 to 3), or of all three (0).
template<typename Report>
std::array<float, 2> side_figures(Report const& r, bool attacker, int32_t kind) {
	std::array<float, 3> s{}, l{};
	if constexpr(is_land<Report>) {
		s = attacker ? std::array<float, 3>{r.attacker_infantry, r.attacker_cav, r.attacker_support}
					 : std::array<float, 3>{r.defender_infantry, r.defender_cav, r.defender_support};
		l = attacker ? std::array<float, 3>{r.attacker_infantry_lost, r.attacker_cav_lost, r.attacker_support_lost}
					 : std::array<float, 3>{r.defender_infantry_lost, r.defender_cav_lost, r.defender_support_lost};
	} else {
		s = attacker ? std::array<float, 3>{float(r.attacker_big_ships), float(r.attacker_small_ships), float(r.attacker_transport_ships)}
					 : std::array<float, 3>{float(r.defender_big_ships), float(r.defender_small_ships), float(r.defender_transport_ships)};
		l = attacker ? std::array<float, 3>{float(r.attacker_big_ships_lost), float(r.attacker_small_ships_lost), float(r.attacker_transport_ships_lost)}
					 : std::array<float, 3>{float(r.defender_big_ships_lost), float(r.defender_small_ships_lost), float(r.defender_transport_ships_lost)};
	}
	// Kinds count from 1 and the arrays from 0, so kind 2 reads index 1. Any other kind gets the
	// sums: strengths 3, 1 and 2 with losses 1, 0 and 0.5 give 6 and 1.5.
	if(kind >= 1 && kind <= 3)
		return {s[size_t(kind - 1)], l[size_t(kind - 1)]};
	return {s[0] + s[1] + s[2], l[0] + l[1] + l[2]};
}

// Cuts toward zero, so 999.9 gives 999. Casting NaN or a float beyond the range of int64_t is
// undefined, so values that are not finite become 0 and the rest are held to 9.0e18, inside the
// limit of about 9.22e18.
int64_t truncated(float v) noexcept {
	return std::isfinite(v) ? int64_t(std::clamp(v, -9.0e18f, 9.0e18f)) : 0;
}

template<typename Report>
class loss_text : public simple_text_element {
public:
	bool ours = true;
	int32_t kind = 0;
	loss_column column = loss_column::start;
	loss_text(bool o, int32_t k, loss_column col) : ours(o), kind(k), column(col) { }
	void on_update(sys::state& state) override {
		auto const* r = report_of<Report>(state, parent);
		if(!r) {
			set_text(state, text::format_large_number(0));
			return;
		}
		auto const [s, l] = side_figures(*r, player_attacked(*r) == ours, kind);
		// Land figures are scaled by the size of a regiment, while ships are counted as they are.
		// With a size of 1000, a strength of 3 and a loss of 0.5 show 3000, -500 and 2500.
		float const per = is_land<Report> ? state.defines.pop_size_per_regiment : 1.0f;
		int64_t value = 0;
		switch(column) {
		case loss_column::start: value = truncated(s * per); break;
		// The loss is capped at the strength and the remainder below at zero, so a strength of 2
		// ships with a loss of 3 shows 2, -2 and 0.
		case loss_column::lost: value = -truncated(std::min(s, l) * per); break;
		case loss_column::left: value = truncated(std::max(0.0f, s - l) * per); break;
		}
		set_text(state, text::format_large_number(value));
	}
};

// The loss table's elements: icon and the three columns of each side and kind, then the totals.
template<typename Report>
owned_element make_loss_element(sys::state& state, std::string_view name, element_definition_id id) {
	// The names are built and compared: our_unit_type_2 is an icon and our_unit_type_2_3_text its
	// third column, what is left. A column's number in the name is one above its loss_column
	// value, so reordering that enum would swap the columns.
	for(bool ours : {true, false}) {
		std::string const side = ours ? "our" : "enemy";
		for(int32_t k = 1; k <= 3; ++k) {
			std::string const base = side + "_unit_type_" + std::to_string(k);
			// Land kinds take frames 0 to 2 and naval kinds 3 to 5: naval kind 2 gives 3 + 2 - 1 =
			// 4.
			if(name == base)
				return make_element<combat_end_unit_type_icon>(state, id, (is_land<Report> ? 0 : 3) + k - 1);
			for(int32_t col = 0; col < 3; ++col)
				if(name == base + "_" + std::to_string(col + 1) + "_text")
					return make_element<loss_text<Report>>(state, id, ours, k, loss_column(col));
		}
	}
	// Must stay in the order of loss_column, since the index is cast to it. Kind 0 below asks
	// side_figures for the sums.
	constexpr std::string_view totals[] = {"total_armies", "total_loss", "total_left"};
	for(bool ours : {true, false})
		for(int32_t col = 0; col < 3; ++col)
			if(name == (ours ? "our_" : "enemy_") + std::string(totals[col]))
				return make_element<loss_text<Report>>(state, id, ours, 0, loss_column(col));
	return nullptr;
}

template<typename Report>
void show_popup(sys::state& state, Report const& report) {
	auto* root = state.ui_data.root.get();
	if(!root)
		return;
	auto& pool = pool_of<Report>(state);
	if(!pool.empty()) {
		// The cast relies on put_back having filled this pool with the same report type. After
		// release the entry is empty, so pop_back destroys nothing.
		auto* popup = static_cast<combat_end_popup<Report>*>(pool.back().release());
		pool.pop_back();
		// Replaces the previous battle's report before the popup is shown, since the children read
		// it when they update.
		popup->report = report;
		root->add_child_to_front(owned_element(popup));
		popup->set_visible(state, true);
		return;
	}
	auto const id = definition_or_report(state, popup_name<Report>);
	if(!id)
		return;
	auto made = make_element<combat_end_popup<Report>>(state, id);
	if(!made)
		return;
	made->report = report;
	auto* popup = made.get();
	root->add_child_to_front(std::move(made));
	// Comes last because the children need the report and their popup in place. The raw pointer
	// was taken before the move, which leaves made empty.
	popup->dispatch_update(state);
}

} // namespace

template<typename Report>
message_result combat_end_popup<Report>::on_message(sys::state&, typed_payload& payload) {
	// The cast gives exactly the type report_of asks for; a plain &report would be a pointer to a
	// non-const report, a different type.
	if(answer(payload, static_cast<Report const*>(&report)))
		return message_result::consumed;
	return message_result::unseen;
}

namespace {

// The children made once for each side or outcome: the flag says which.
template<typename Report, bool Won>
owned_element won_child(combat_end_popup<Report>&, sys::state& state, element_definition_id id) {
	// Won is a template argument because the child table stores plain function pointers; here it
	// becomes a constructor argument.
	return make_element<won_image<Report>>(state, id, Won);
}
template<typename Report, bool Ours>
owned_element leader_photo_child(combat_end_popup<Report>&, sys::state& state, element_definition_id id) {
	return make_element<leader_portrait_image<Report>>(state, id, Ours);
}
template<typename Report, bool Ours>
owned_element leader_name_child(combat_end_popup<Report>&, sys::state& state, element_definition_id id) {
	return make_element<popup_leader_name<Report>>(state, id, Ours);
}
template<typename Report, bool Ours>
owned_element prestige_child(combat_end_popup<Report>&, sys::state& state, element_definition_id id) {
	return make_element<prestige_text<Report>>(state, id, Ours);
}

} // namespace

template<typename Report>
owned_element combat_end_popup<Report>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using popup = combat_end_popup<Report>;
	// Names are tried in three stages: the fixed ones here, then the loss table's built names,
	// then the two buttons, which are changed after they are made. A name unknown to all three
	// gives null.
	static constexpr child_row<popup> children[] = {
		{"background", &child_of<popup, draggable_target>},
		{is_land<Report> ? "combat_end_land_lost" : "combat_end_naval_lost", &won_child<Report, false>},
		{is_land<Report> ? "combat_end_land_won" : "combat_end_naval_won", &won_child<Report, true>},
		{"line1", &child_of<popup, battle_name_text<Report>>},
		{"ourleader_photo", &leader_photo_child<Report, true>},
		{"enemyleader_photo", &leader_photo_child<Report, false>},
		{"ourleader", &leader_name_child<Report, true>},
		{"enemyleader", &leader_name_child<Report, false>},
		{"prestige_number", &prestige_child<Report, true>},
		{"prestige_number2", &prestige_child<Report, false>},
		{"we_number", &child_of<popup, blank_text>},
		{"we_number2", &child_of<popup, blank_text>},
		{"centerok", &child_of<popup, invisible_element>},
		{"warscore", &child_of<popup, warscore_text<Report>>},
		{"winorlose", &child_of<popup, result_text<Report>>},
	};
	static_assert(child_names_unique(children));
	if(auto made = make_child_from<popup>(children, *this, state, name, id))
		return made;
	if(auto made = make_loss_element<Report>(state, name, id))
		return made;
	if(name == "agreebutton" || name == "declinebutton") {
		owned_element made;
		if(name == "agreebutton") {
			made = make_action_button<close_popup<Report>>(state, id);
		} else {
			made = make_action_button<go_to_battle<Report>>(state, id);
			if(made)
				static_cast<action_button&>(*made).set_button_text(state,
					text::key_name_to_plain_string(state, "landbattleover_btn3"));
		}
		// Both buttons sit 146 lower than defined. The sum is made in 32 bits and clamped before
		// it is narrowed, so 32700 ends at 32767 instead of wrapping to a negative position.
		if(made)
			made->base_data.position_y = int16_t(std::clamp(int32_t(made->base_data.position_y) + 146, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		return made;
	}
	return nullptr;
}

void combat_end_unit_type_icon::on_create(sys::state& state) {
	// The base runs first, so nothing it does at creation can replace the fixed frame.
	image::on_create(state);
	frame = fixed_frame;
}

template class combat_end_popup<land_report>;
template class combat_end_popup<naval_report>;

bool accept_land_battle_report(sys::state const& state, land_report const& r) noexcept {
	if(!state.local_player_nation)
		return false;
	// A defeat is shown whatever the setting, and so is a victory with a lead nation on both
	// sides. What remains is a victory where a side has no lead nation, as with rebels, and there
	// the player's setting decides.
	if(!r.player_won || (r.lead_attacker && r.lead_defender))
		return true;
	return state.user_settings.notify_rebels_defeat != 0;
}

void show_land_combat_end_popup(sys::state& state, land_report const& report) {
	show_popup(state, report);
}
void show_naval_combat_end_popup(sys::state& state, naval_report const& report) {
	show_popup(state, report);
}

void close_combat_end_popups(sys::state& state) {
	auto* root = state.ui_data.root.get();
	if(!root)
		return;
	// Gathered first: putting one back changes the root's children.
	std::vector<element*> land;
	std::vector<element*> naval;
	// Only the root's direct children are searched, since show_popup puts its popups there. Each
	// goes to the list of its own type, so that it returns to the matching pool.
	for(auto const& c : root->children) {
		if(dynamic_cast<land_combat_end_popup*>(c.get()))
			land.push_back(c.get());
		else if(dynamic_cast<naval_combat_end_popup*>(c.get()))
			naval.push_back(c.get());
	}
	for(auto* p : land)
		put_back<land_report>(state, p);
	for(auto* p : naval)
		put_back<naval_report>(state, p);
}

void show_battle_reports(sys::state& state) {
	land_report land;
	// A report leaves the queue before it is judged, so a rejected one is dropped and does not
	// come up again. The same object is refilled each time, which works because the popup stores a
	// copy.
	while(state.land_battle_reports.pop(land))
		if(accept_land_battle_report(state, land))
			show_land_combat_end_popup(state, land);
	naval_report naval;
	while(state.naval_battle_reports.pop(naval))
		show_naval_combat_end_popup(state, naval);
}

} // namespace ui
