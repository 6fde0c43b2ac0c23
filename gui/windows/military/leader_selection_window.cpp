// The leader selection panel, its list and rows, the leader portrait and trait texts, and its opener.
#include "gui/windows/military/leader_selection_window.hpp"

#include <algorithm>

#include "commands/units.hpp"
#include "core/rng.hpp"
#include "core/state.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

// Runs the panel that gives a unit its leader, and supplies the portrait, name and trait displays
// that other military windows share. The opener's target reaches
// leader_selection_window::on_message, which keeps the army or navy; the elements inside then ask
// upwards with query_up for that unit or its leader. The list gathers the player's free leaders of
// the matching kind, and a row stands for one of them. Sort buttons send their key up to the
// panel, which hands it to the list and refreshes it. A click on a row or on the remove button
// posts a command and hides the panel.
void add_leader_name_line(sys::state& state, text::multi_column_layout& contents, dcon::leader_id l) {
	if(!l || !state.container.leader_is_valid(l))
		return;
	auto box = text::open_layout_box(contents, 0);
	text::add_string_to_box(state, contents, box, std::string(state.to_string_view(state.container.leader.name[l])),
		text::text_colour::white);
	contents.close_box(box);
}

namespace {

// A null trait, or one past the end of the table, counts as 0 before a column is indexed, so
// leader_trait_total can add both halves without checks of its own.
float trait_value(sys::state const& state, dcon::leader_trait_id t, leader_selection_sort p) noexcept {
	auto const& c = state.container;
	if(!t || size_t(t.index()) >= c.leader_trait_size())
		return 0.0f;
	auto const& trait = c.leader_trait;
	switch(p) {
	case leader_selection_sort::attack: return trait.attack[t];
	case leader_selection_sort::defense: return trait.defense[t];
	case leader_selection_sort::reconnaissance: return trait.reconnaissance[t];
	case leader_selection_sort::morale: return trait.morale[t];
	case leader_selection_sort::reliability: return trait.reliability[t];
	case leader_selection_sort::organisation: return trait.organisation[t];
	case leader_selection_sort::speed: return trait.speed[t];
	case leader_selection_sort::experience: return trait.experience[t];
	}
	return 0.0f;
}

// Both tests are needed: an id kept from earlier can be non-null while its leader is gone.
bool live(sys::state const& state, dcon::leader_id l) noexcept {
	return l && state.container.leader_is_valid(l);
}

// The leader the element's context shows; none for one that no longer exists.
dcon::leader_id leader_of(sys::state& state, element* start) {
	// The nearest ancestor that answers decides: inside a list row that is the row's leader,
	// elsewhere in the panel the unit's current one.
	auto const l = query_up<dcon::leader_id>(state, start);
	return live(state, l) ? l : dcon::leader_id{};
}

element* panel_of(sys::state const& state) {
	return window_of(state, window_id::leader_selection);
}

// The unit is asked from the element's ancestors, army first, so at most one command is posted. An
// empty leader id takes the present leader away. The panel is hidden even when no unit answered.
void assign(sys::state& state, element* self, dcon::leader_id leader) {
	auto const player = state.local_player_nation;
	if(auto const a = query_up<dcon::army_id>(state, self->parent))
		command::post::change_general(state, player, a, leader);
	else if(auto const v = query_up<dcon::navy_id>(state, self->parent))
		command::post::change_admiral(state, player, v, leader);
	if(auto* panel = panel_of(state))
		panel->set_visible(state, false);
}

struct sort_row {
	std::string_view value_text;
	std::string_view button;
	leader_selection_sort key;
	std::string_view tooltip;
};
// The lookups compare names and keys, not positions, so the rows may be reordered. A new
// leader_selection_sort value needs a row here, or it has no button, no value text and an empty
// tooltip key.
constexpr sort_row sort_rows[] = {
	{"unitleader_a", "sort_a", leader_selection_sort::attack, "trait_attack"},
	{"unitleader_b", "sort_b", leader_selection_sort::defense, "trait_defend"},
	{"unitleader_f", "sort_f", leader_selection_sort::reconnaissance, "trait_reconaissance"},
	{"unitleader_d", "sort_d", leader_selection_sort::morale, "trait_morale"},
	{"unitleader_g", "sort_g", leader_selection_sort::reliability, "trait_reliability"},
	{"unitleader_c", "sort_c", leader_selection_sort::organisation, "trait_organisation"},
	{"unitleader_e", "sort_e", leader_selection_sort::speed, "trait_speed"},
	{"unitleader_h", "sort_h", leader_selection_sort::experience, "trait_experience"},
};

// The trait text of a value-text name; null for another name.
owned_element make_trait_text(sys::state& state, std::string_view name, element_definition_id id) {
	// The null result matters to leader_selection_window::make_child, which goes on to the sort
	// buttons when no value text has the name.
	for(auto const& r : sort_rows)
		if(r.value_text == name)
			return make_element<leader_trait_total_text>(state, id, r.key);
	return nullptr;
}

} // namespace

float leader_trait_total(sys::state const& state, dcon::leader_id l, leader_selection_sort p) noexcept {
	// A leader that is gone must not index the leader columns; it totals 0 and ties with leaders
	// whose two traits cancel out.
	if(!live(state, l))
		return 0.0f;
	auto const& c = state.container;
	return trait_value(state, c.leader.personality[l], p) + trait_value(state, c.leader.background[l], p);
}

bool leader_sorts_before(sys::state const& state, dcon::leader_id a, dcon::leader_id b, leader_selection_sort p) noexcept {
	// std::sort needs a strict order. With totals 1.5 and 0.5 the leader with 1.5 comes first;
	// with 1.0 for both, ids 4 and 9 put 4 first.
	float const va = leader_trait_total(state, a, p), vb = leader_trait_total(state, b, p);
	if(va > vb)
		return true;
	if(vb > va)
		return false;
	// Equal (or not comparable): by id, so that the order is total.
	return a.value < b.value;
}

leader_picture leader_portrait(sys::state const& state, dcon::leader_id l) {
	auto const& c = state.container;
	auto const player = state.local_player_nation;
	if(!live(state, l) || !player || !c.nation_is_valid(player))
		return {};
	// Each step of culture, group and picture set tests the id before it, because a null id must
	// not index the next table.
	auto const culture = c.nation.primary_culture[player];
	auto const group = culture ? c.culture_get_group(culture) : dcon::culture_group_id{};
	auto const set = group ? c.culture_group.leader[group] : dcon::leader_images_id{};
	if(!set)
		return {};
	auto const pictures = c.leader.is_admiral.get(l) ? c.leader_images.admirals.get(set) : c.leader_images.generals.get(set);
	if(pictures.empty())
		return {leader_picture::kind::keep, 0};
	uint64_t const r = rng::random64_with_counter(state, c.leader.since[l].to_raw_value(), uint32_t(l.value));
	// Scales the low 32 bits of the draw to an index below the picture count, without a division.
	// With 5 pictures, low bits of 0x80000000 give 2, and the largest value, 0xFFFFFFFF, gives 4,
	// so the index stays in range. The draw depends on the leader's start date and id, which keeps
	// the face stable between updates.
	uint64_t const index = ((r & 0xFFFFFFFFull) * uint64_t(pictures.size())) >> 32;
	return {leader_picture::kind::sprite, uint16_t(pictures[size_t(index)].value)};
}

// Differs from leader_portrait in two ways: the caller's flag, not the leader's record, picks
// admirals or generals, and a missing picture set yields keep where the other yields fallback.
leader_picture leader_portrait_of_own_culture(sys::state const& state, dcon::leader_id l, bool admirals) {
	auto const& c = state.container;
	if(!live(state, l))
		return {};
	auto const n = c.leader_loyalty.nation[l];
	auto const culture = n && c.nation_is_valid(n) ? c.nation.primary_culture[n] : dcon::culture_id{};
	auto const group = culture ? c.culture_get_group(culture) : dcon::culture_group_id{};
	auto const set = group ? c.culture_group.leader[group] : dcon::leader_images_id{};
	if(!set)
		return {leader_picture::kind::keep, 0};
	auto const pictures = admirals ? c.leader_images.admirals.get(set) : c.leader_images.generals.get(set);
	if(pictures.empty())
		return {leader_picture::kind::keep, 0};
	// The same draw as in leader_portrait, so both functions pick the same face when they arrive
	// at the same picture list.
	uint64_t const r = rng::random64_with_counter(state, c.leader.since[l].to_raw_value(), uint32_t(l.value));
	uint64_t const index = ((r & 0xFFFFFFFFull) * uint64_t(pictures.size())) >> 32;
	return {leader_picture::kind::sprite, uint16_t(pictures[size_t(index)].value)};
}

// ---- the value elements

void leader_photo::on_update(sys::state& state) {
	// The sprite of the definition has to be saved before the first portrait overwrites it; later
	// updates would save some leader's face as the default.
	if(!first_update_done) {
		default_picture = base_data.data.image.sprite;
		first_update_done = true;
	}
	auto const picture = leader_portrait(state, leader_of(state, parent));
	// For keep neither branch runs, and the sprite set last stays.
	if(picture.shown == leader_picture::kind::fallback)
		base_data.data.image.sprite = default_picture;
	else if(picture.shown == leader_picture::kind::sprite)
		base_data.data.image.sprite = picture.sprite;
}

void leader_name_text::on_update(sys::state& state) {
	auto const l = leader_of(state, parent);
	if(l)
		set_text(state, state.to_string_view(state.container.leader.name[l]));
	else
		set_text(state, text::key_name_to_plain_string(state, "no_leader"));
}

void leader_trait_total_text::on_update(sys::state& state) {
	auto const l = leader_of(state, parent);
	// The colour follows the exact total, not the rounded text: 0.001 still takes the green branch
	// with a plus sign. Only an exact 0, or no leader, gives the black 0.
	float const v = l ? leader_trait_total(state, l, property) : 0.0f;
	if(v > 0.0f) {
		set_text(state, "+" + text::format_float(v, 2));
		color = text::text_colour::dark_green;
	} else if(v != 0.0f) {
		set_text(state, text::format_float(v, 2));
		color = text::text_colour::red;
	} else {
		set_text(state, "0");
		color = text::text_colour::black;
	}
}

void leader_prestige_bar::on_update(sys::state& state) {
	auto const l = leader_of(state, parent);
	// Prestige is handed to the bar as its progress without scaling.
	progress = l ? state.container.leader.prestige[l] : 0.0f;
}

tooltip_behavior leader_sort_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void leader_sort_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The trait's text key is found by the sort key; it is written into the same box as "sort_by",
	// so both read as one phrase.
	std::string_view tooltip;
	for(auto const& r : sort_rows)
		if(r.key == key)
			tooltip = r.tooltip;
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "sort_by");
	(void)text::add_space_to_box(state, contents, box);
	text::add_key_name_text_to_box(state, contents, box, tooltip);
	contents.close_box(box);
}
// The button does not know the list: the panel's on_message receives the key and passes it on.
void leader_sort_button::button_action(sys::state& state) {
	(void)send_up(parent, state, key);
}

namespace {

// A row's button gives its leader to the unit; the panel's own one takes the unit's leader away.
void assign_row_leader(sys::state& state, element& self) {
	assign(state, &self, leader_of(state, self.parent));
}
void remove_leader(sys::state& state, element& self) {
	assign(state, &self, dcon::leader_id{});
}

} // namespace

// ---- the list

void leader_selection_entry::on_create(sys::state& state) {
	// The base runs first; the offset from the definition is cleared afterwards, so that it does
	// not shift the row.
	listbox_row<dcon::leader_id>::on_create(state);
	base_data.position_x = 0;
	base_data.position_y = 0;
}

namespace {

using entry_row = child_row<leader_selection_entry>;
// Maps element names of the row definition to their makers. The eight trait values are not listed,
// as make_child falls through to make_trait_text for them.
constexpr entry_row entry_children[] = {
	{"leader_button", &action_child<leader_selection_entry, assign_row_leader>},
	{"photo", &child_of<leader_selection_entry, leader_photo>},
	{"leader_name", &child_of<leader_selection_entry, leader_name_text>},
};
// Children are looked up by name, so a repeated name would leave one entry unused; the build stops
// instead.
static_assert(child_names_unique(entry_children));

} // namespace

owned_element leader_selection_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<leader_selection_entry>(entry_children, *this, state, name, id))
		return made;
	return make_trait_text(state, name, id);
}

void leader_selection_listbox::on_update(sys::state& state) {
	auto const& c = state.container;
	items.clear();
	auto const player = state.local_player_nation;
	// The panel answers these queries with its stored unit. An army rules out a navy, and with
	// neither the list stays empty.
	bool const for_army = bool(query_up<dcon::army_id>(state, parent));
	bool const for_navy = !for_army && bool(query_up<dcon::navy_id>(state, parent));
	if(player && c.nation_is_valid(player) && (for_army || for_navy)) {
		// Leaders who already command a unit are left out, the unit's current one included, so a
		// click cannot take a leader from another unit.
		for(auto l : c.leader_loyalty_of_nation(player)) {
			auto const leader = dcon::leader_id(l);
			bool const admiral = c.leader.is_admiral.get(leader);
			if(for_army && !admiral && !c.army_leadership_of_general(leader))
				items.push_back(leader);
			else if(for_navy && admiral && !c.navy_leadership_of_admiral(leader))
				items.push_back(leader);
		}
	}
	// The sorting has to be done before update_rows, which shows the items in the order they then
	// have.
	std::sort(items.begin(), items.end(),
		[&](dcon::leader_id a, dcon::leader_id b) { return leader_sorts_before(state, a, b, sort); });
	update_rows(state);
}

// ---- the panel

message_result leader_selection_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// The ids belong to the game that went; in the new one the same numbers could name other
	// units.
	army = dcon::army_id{};
	navy = dcon::navy_id{};
	set_visible(state, false);
	return message_result::seen;
}

message_result leader_selection_window::on_message(sys::state& state, typed_payload& payload) {
	auto const& c = state.container;
	// A question for the leader ends here even when the unit has none or is gone; the payload is
	// then left as it came. The navy counts only without an army, as in the list.
	if(auto* leader = payload.get<dcon::leader_id>()) {
		if(army && c.army_is_valid(army))
			*leader = c.army_get_general(army);
		else if(!army && navy && c.navy_is_valid(navy))
			*leader = c.navy_get_admiral(navy);
		return message_result::consumed;
	}
	// The list and assign learn their unit from these answers.
	if(answer(payload, army)
			|| answer(payload, navy))
		return message_result::consumed;
	// Offered before it is shown: the panel takes the unit even as a second opening closes it.
	if(auto const* target = payload.get<leader_selection_target>()) {
		army = target->army;
		navy = target->navy;
		if(is_visible())
			set_visible(state, false);
		place(state, target->x, target->y);
		return message_result::consumed;
	}
	if(auto const* key = payload.get<leader_selection_sort>()) {
		// The list pointer is null until its child has been made. The update is dispatched at once
		// so that the new order shows without waiting for the next one.
		if(list) {
			list->sort = *key;
			list->dispatch_update(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

namespace {

// The sort buttons and the trait totals come from the table of traits.
using window_row = child_row<leader_selection_window>;
// kept_child also stores the created list in the window's list member, through which on_message
// reaches it.
constexpr window_row window_children[] = {
	{"select_leader_bg", &child_of<leader_selection_window, image>},
	{"prestige_bar_frame", &child_of<leader_selection_window, image>},
	{"current_leader_prestige_bar", &child_of<leader_selection_window, turned_progress_bar>},
	{"selected_photo", &child_of<leader_selection_window, leader_photo>},
	{"selected_leader_name", &child_of<leader_selection_window, leader_name_text>},
	{"sort_prestige", &child_of<leader_selection_window, button>},
	{"back_button", &child_of<leader_selection_window, generic_close_button>},
	{"noleader_button", &action_child<leader_selection_window, remove_leader>},
	{"leaderlist", &kept_child<leader_selection_window, leader_selection_listbox, &leader_selection_window::list>},
};
static_assert(child_names_unique(window_children));

} // namespace

owned_element leader_selection_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<leader_selection_window>(window_children, *this, state, name, id))
		return made;
	if(auto made = make_trait_text(state, name, id))
		return made;
	for(auto const& r : sort_rows)
		if(r.button == name)
			return make_element<leader_sort_button>(state, id, r.key);
	return nullptr;
}

owned_element make_leader_selection_window(sys::state& state, element_definition_id definition) {
	// The hidden flag is set directly on the new element, without going through set_visible;
	// creation may yield null, hence the test.
	auto made = make_element<leader_selection_window>(state, definition);
	if(made)
		made->flags |= element::is_invisible_mask;
	return made;
}

void leader_selection_window::place(sys::state& state, int16_t x, int32_t y) {
	auto const* root = state.ui_data.root.get();
	if(!root)
		return;
	// Compared with the root's width in interface units, as the position is given.
	int32_t const width = base_data.size_x;
	// A panel that would reach the right edge opens to the left of the point. With a root 1920
	// wide and a panel of 400, x 1600 becomes 1200, while x 1000 stays.
	int32_t px = x;
	if(px + width >= root->base_data.size_x)
		px -= width;
	int32_t const limit = int32_t(root->base_data.size_y) - base_data.size_y;
	// The bottom limit is applied last and wins over the minimum of 64. With a root 1080 high and
	// a panel of 600, y 900 becomes 480 and y 10 becomes 64; a panel of 1040 goes to 40.
	int32_t const py = std::min(std::max(y, 64), limit);
	// Positions are stored in 16 bits, so the values are clamped first; a plain cast could wrap to
	// a far-off place.
	base_data.position_x = int16_t(std::clamp(px, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	base_data.position_y = int16_t(std::clamp(py, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

} // namespace ui
