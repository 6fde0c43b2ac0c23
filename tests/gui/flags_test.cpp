// Overlapping boxes (the row's step and start in every degenerate case, sub-elements made once and
// reused) and flag buttons (the rebels' flag for identity 0, masked or stretched drawing).
#include <gtest/gtest.h>

#include <limits>

#include "gamerules/nations/nations.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "tests/support/answering.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/planted_window.hpp"

namespace flags_test {

namespace {

using gui_test::gui_text_world;
using ogl::primitive;

TEST(overlapping_layout, steps_and_starts_of_the_row) {
	struct row {
		char const* name;
		int32_t width;
		float spacing;
		int32_t w;
		uint64_t n;
		// 0 lays out from the left, 1 from the right; 2, centred, is expected to give the same
		// result as 0.
		uint8_t format;
		// The distance between the left edges of neighbours, and the x of the first item. A step
		// below the item width makes the items overlap.
		int32_t step, first;
	};
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// Items that fit stand width plus spacing apart: 4 x 22 = 88 is within 100, so the step is 22.
	// Ten need 220, which is 2.2 times the box, so the step is int(20 / 2.2) = 9. From the right
	// the first starts at 100 - (3 x 22 + 20) = 14, or at 100 - (9 x 9 + 20) = -1 when squeezed.
	row const rows[] = {
		{"4 fit", 100, 2.0f, 20, 4, 0, 22, 0},
		{"4 fit, right", 100, 2.0f, 20, 4, 1, 22, 14},
		{"10 squeezed", 100, 2.0f, 20, 10, 0, 9, 0},
		{"10 squeezed, right", 100, 2.0f, 20, 10, 1, 9, -1},
		{"exactly full: ratio 1", 110, 2.0f, 20, 5, 0, 22, 0},
		{"30 in 200", 200, 2.0f, 20, 30, 0, 6, 0},
		{"spacing 1.9 truncates", 100, 1.9f, 20, 2, 0, 21, 0},
		{"spacing -0.5 truncates to 0", 100, -0.5f, 20, 2, 0, 20, 0},
		{"centred lays out from the left", 100, 2.0f, 20, 2, 2, 22, 0},
		{"w + s = 0", 100, -20.0f, 20, 3, 0, 0, 0},
		{"w + s < 0: a huge count", 100, -25.0f, 20, 3, 0, 0, 0},
		{"W = 0", 0, 2.0f, 20, 3, 0, 0, 0},
		{"W = 0 and nothing to place", 0, -20.0f, 20, 3, 0, 0, 0},
		{"W < 0", -50, 2.0f, 20, 3, 0, 22, 0},
		{"NaN spacing counts as 0", 100, nan, 20, 2, 0, 20, 0},
		{"no items", 100, 2.0f, 20, 0, 1, 0, 0},
	};
	// EXPECT lets the remaining rows run after a failure, and the name in the message tells which
	// row it was.
	for(auto const& r : rows) {
		auto const l = ui::lay_out_overlapping(r.width, r.spacing, r.w, r.n, r.format);
		EXPECT_EQ(l.step, r.step) << r.name;
		EXPECT_EQ(l.first_x, r.first) << r.name;
	}
}

// Takes its items from next instead of looking up a relation, so the tests drive the shared box
// code with a list of their choice. contents must be set before update_subelements, which lays out
// what it finds there.
struct counting_flags : ui::overlapping_flags_box {
	std::vector<dcon::national_identity_id> next;
	void populate(sys::state& state) override {
		contents = next;
		update_subelements(state);
	}
};

TEST(overlapping_box, makes_sub_elements_once_hides_the_surplus_and_keeps_the_first_width) {
	gui_text_world w;
	auto box = ui::make_element_by_name<counting_flags>(w.s(), "kinds_flags");
	ASSERT_TRUE(box);
	auto items = [](size_t n) {
		// Identities count up from 1, so each item differs and the check of the order below can
		// tell them apart.
		std::vector<dcon::national_identity_id> v;
		for(size_t i = 0; i < n; ++i)
			v.push_back(dcon::national_identity_id(uint16_t(i + 1)));
		return v;
	};
	std::vector<size_t> made;
	std::vector<size_t> shown;
	// Growing, shrinking and growing again separates the number made from the number shown. At the
	// second 3 the box still has five sub-elements with two hidden, and the last 5 brings those
	// back without making new ones.
	for(size_t n : {3, 5, 3, 5}) {
		box->next = items(n);
		box->populate(w.s());
		made.push_back(box->subelements.size());
		size_t visible = 0;
		for(auto* sub : box->subelements)
			visible += sub->is_visible() ? 1 : 0;
		shown.push_back(visible);
	}
	EXPECT_EQ(made, (std::vector<size_t>{3, 5, 5, 5}));
	EXPECT_EQ(shown, (std::vector<size_t>{3, 5, 3, 5}));
	EXPECT_EQ(box->children.size(), 5u);
	EXPECT_EQ(box->subelement_width, 20);
	// Later sub-elements are in front; five of 22 overflow 100, so they sit int(20 / 1.1) = 18 apart.
	EXPECT_EQ(box->child_at(0), box->subelements.back());
	// The positions are 0, 18, 36, 54 and 72, so the last flag ends at 92, inside the 100. The
	// identities follow the order of the items although the children are stacked the other way
	// round.
	for(size_t i = 0; i < 5; ++i) {
		EXPECT_EQ(box->subelements[i]->base_data.position_x, int16_t(18 * i));
		EXPECT_EQ(box->subelements[i]->identity, dcon::national_identity_id(uint16_t(i + 1)));
	}
	// The first width is kept when the definition changes.
	box->subelements[0]->base_data.size_x = 50;
	box->next = items(6);
	box->populate(w.s());
	EXPECT_EQ(box->subelement_width, 20);

	// A box of another type lays nothing out.
	auto other = ui::make_element<counting_flags>(w.s(), w.definition(ui::element_kind::window, 100, 20));
	other->next = items(3);
	other->populate(w.s());
	EXPECT_TRUE(other->subelements.empty());
}

TEST(overlapping_box, right_aligned_the_last_item_ends_at_the_right_edge) {
	gui_text_world w;
	auto box = ui::make_element_by_name<counting_flags>(w.s(), "kinds_flags_right");
	ASSERT_TRUE(box);
	// One count that fits and one that is squeezed. Four start at 14 and end at 14 + 3 x 22 + 20 =
	// 100; ten start at -1 and end at -1 + 9 x 9 + 20 = 100.
	for(size_t n : {4, 10}) {
		// All items are the same identity. Duplicates each get a sub-element, since the layout
		// depends on the number of items alone.
		box->next.assign(n, dcon::national_identity_id(uint16_t(1)));
		box->populate(w.s());
		auto const* last = box->subelements[n - 1];
		EXPECT_EQ(last->base_data.position_x + last->base_data.size_x, 100) << n;
	}
}

// Packs the identity and the flag type into the handle, so comparing handles checks both. The
// result is at least 5000, so it is never 0, the handle that stands for no flag.
uint32_t fake_flag(sys::state&, dcon::national_identity_id i, uint8_t type) {
	return 5000u + 100u * i.value + type;
}
// Reports one size for every texture, smaller than the 20 x 12 button, so that centring gives an
// offset that can be seen.
bool fake_size(sys::state&, dcon::texture_id, int32_t& w, int32_t& h) {
	w = 16;
	h = 8;
	return true;
}

TEST(flag_button, identity_zero_shows_the_rebels_and_masks_centre_the_flag) {
	gui_text_world w;
	auto& c = w.s().container;
	auto const arnland = c.create_national_identity();
	auto const rebels = c.create_national_identity();
	w.s().national_definitions.rebel_id = rebels;
	w.s().ui_data.textures.flag = &fake_flag;

	// Answers the identity query with whatever the test put in answer. Until that is set it is the
	// empty id, which is the case of identity 0.
	struct asking : ui::container {
		dcon::national_identity_id answer;
		ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
			if(auto* v = p.get<dcon::national_identity_id>()) {
				*v = answer;
				return ui::message_result::consumed;
			}
			return ui::message_result::unseen;
		}
	} window;
	window.add_child_to_front(ui::make_element_by_name<ui::nation_flag_button>(w.s(), "flag_list_flag"));
	auto& flag = *static_cast<ui::nation_flag_button*>(window.child_at(0));
	flag.on_update(w.s());
	EXPECT_EQ(flag.flag_texture_handle, fake_flag(w.s(), rebels, 0));
	window.answer = arnland;
	flag.on_update(w.s());
	EXPECT_EQ(flag.flag_texture_handle, fake_flag(w.s(), arnland, 0));

	// The masked sprite draws the flag through the mask at the mask's size, centred in 20 x 12,
	// then the sprite over it.
	w.s().ui_data.textures.size = &fake_size;
	// The sink collects every draw, so it is cleared before each render to make the record count
	// that of one call.
	w.sink.clear();
	flag.render(w.s(), 100, 50);
	ASSERT_EQ(w.sink.records().size(), 2u);
	auto const& masked = w.sink.records()[0];
	EXPECT_EQ(masked.kind, primitive::masked_quad);
	EXPECT_EQ(masked.texture, fake_flag(w.s(), arnland, 0));
	// Drawn at 100, 50: (20 - 16) / 2 = 2 to the right and (12 - 8) / 2 = 2 down.
	EXPECT_EQ(masked.x, 102.0f);
	EXPECT_EQ(masked.y, 52.0f);
	EXPECT_EQ(masked.width, 16.0f);
	EXPECT_EQ(w.sink.records()[1].kind, primitive::textured_quad);

	// A sprite without a mask stretches the flag over the box.
	auto const plain_sprite = w.sprite_where([](ui::gfx_object const& g) { return g.size.x == 24; });
	flag.base_data.data.button.sprite = plain_sprite;
	w.sink.clear();
	flag.render(w.s(), 100, 50);
	ASSERT_EQ(w.sink.records().size(), 2u);
	EXPECT_EQ(w.sink.records()[0].kind, primitive::textured_quad);
	EXPECT_EQ(w.sink.records()[0].texture, fake_flag(w.s(), arnland, 0));
	// The width is the button's 20, not the 16 of the texture or the 24 of the sprite.
	EXPECT_EQ(w.sink.records()[0].width, 20.0f);
	// Without a flag only the sprite is drawn.
	flag.flag_texture_handle = 0;
	w.sink.clear();
	flag.render(w.s(), 100, 50);
	EXPECT_EQ(w.sink.records().size(), 1u);
}

} // namespace

namespace {

// Five nations with identities: 0 allied with 1, at war with 2 (twice) and 3, in truce with 4 (and
// with 2, at war, and 1, expired); 0 rules 1 and 4; 0 is a great power with 1 friendly, 4 cordial
// and 3 in its sphere.
struct relations_world : gui_test::gui_text_world {
	std::vector<dcon::nation_id> n;
	std::vector<dcon::national_identity_id> id;
	relations_world() {
		auto& c = s().container;
		for(int i = 0; i < 5; ++i) {
			n.push_back(c.create_nation());
			id.push_back(c.create_national_identity());
			(void)c.try_create_identity_holder(n.back(), id.back());
		}
		// The relation of 0 and 1 is kept in a variable because the expired truce is written to
		// the same one further down; the pair has a single relation.
		auto const allied = c.create_diplomatic_relation(n[0], n[1]);
		c.diplomatic_relation.are_allied.set(allied, true);
		// Nation 2 is in both wars and nation 3 only in the first, so the enemies of 0 come out as
		// 2, 3, 2.
		for(int k = 0; k < 2; ++k) {
			auto const war = c.create_war();
			c.war_participant.is_attacker.set(c.create_war_participant(war, n[0]), true);
			c.war_participant.is_attacker.set(c.create_war_participant(war, n[2]), false);
			if(k == 0)
				c.war_participant.is_attacker.set(c.create_war_participant(war, n[3]), false);
		}
		// Truces are compared with this date: the ones until 150 still run, the one until 90 is
		// over.
		s().current_date = sys::date(100);
		c.diplomatic_relation.truce_until[c.create_diplomatic_relation(n[0], n[4])] = sys::date(150);
		c.diplomatic_relation.truce_until[c.create_diplomatic_relation(n[0], n[2])] = sys::date(150);
		c.diplomatic_relation.truce_until[allied] = sys::date(90);
		// The subject comes first and its ruler second, so 1 and 4 are puppets of 0.
		c.nation_set_ruler(n[1], n[0]);
		c.nation_set_ruler(n[4], n[0]);
		c.gp_relationship.status[c.create_gp_relationship(n[1], n[0])] = nations::influence::level_friendly;
		c.gp_relationship.status[c.create_gp_relationship(n[4], n[0])] = nations::influence::level_cordial;
		c.gp_relationship.status[c.create_gp_relationship(n[3], n[0])] = nations::influence::level_in_sphere;
		// The sphere is written in two places by hand, as the level of the relationship and as
		// this link from the member. Keep both in step when changing the world.
		c.nation.in_sphere_of[n[3]] = n[0];
	}
};

struct nation_window : ui::container {
	dcon::nation_id answer;
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		if(auto* v = p.get<dcon::nation_id>()) {
			*v = answer;
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

// Builds a fresh window and box for one nation, updates the box so that it asks the window, and
// returns a copy of its items, since the box goes with the window at the end. It suits boxes whose
// items are identities; the truce box holds other items and is tested apart.
template<typename Box>
std::vector<dcon::national_identity_id> items_for(relations_world& w, dcon::nation_id of) {
	nation_window holder;
	holder.answer = of;
	holder.add_child_to_front(ui::make_element_by_name<Box>(w.s(), "kinds_flags"));
	auto& box = *static_cast<Box*>(holder.child_at(0));
	box.on_update(w.s());
	return box.contents;
}

TEST(overlapping_flags, each_box_lists_its_relation) {
	relations_world w;
	using ids = std::vector<dcon::national_identity_id>;
	auto const& id = w.id;
	EXPECT_EQ(items_for<ui::overlapping_ally_flags>(w, w.n[0]), (ids{id[1]}));
	// An enemy faced in two wars is listed twice; the box does not merge duplicates.
	EXPECT_EQ(items_for<ui::overlapping_enemy_flags>(w, w.n[0]), (ids{id[2], id[3], id[2]}));
	EXPECT_EQ(items_for<ui::overlapping_friendly_flags>(w, w.n[0]), (ids{id[1]}));
	EXPECT_EQ(items_for<ui::overlapping_cordial_flags>(w, w.n[0]), (ids{id[4]}));
	EXPECT_EQ(items_for<ui::overlapping_sphere_flags>(w, w.n[0]), (ids{id[3]}));
	// The relation is read from both ends: a great power lists the members of its sphere, and a
	// member lists the power it belongs to. The puppet box does the same for rulers and subjects.
	EXPECT_EQ(items_for<ui::overlapping_sphere_flags>(w, w.n[3]), (ids{id[0]}));
	// Checks the count alone, which leaves the order of the two puppets open.
	EXPECT_EQ(items_for<ui::overlapping_puppet_flags>(w, w.n[0]).size(), 2u);
	EXPECT_EQ(items_for<ui::overlapping_puppet_flags>(w, w.n[1]), (ids{id[0]}));

	// Truces: only the running one with a nation not at war.
	nation_window holder;
	holder.answer = w.n[0];
	holder.add_child_to_front(ui::make_element_by_name<ui::overlapping_truce_flags>(w.s(), "kinds_flags"));
	auto& truces = *static_cast<ui::overlapping_truce_flags*>(holder.child_at(0));
	truces.on_update(w.s());
	// Of the three truces of nation 0, the one with 1 has expired and the one with 2 is overridden
	// by the war, which leaves nation 4. The ASSERT protects the index in the next lines.
	ASSERT_EQ(truces.contents.size(), 1u);
	EXPECT_EQ(truces.contents[0].nation, w.n[4]);
	EXPECT_EQ(truces.contents[0].until, sys::date(150));
	ASSERT_EQ(truces.subelements.size(), 1u);
	EXPECT_EQ(truces.subelements[0]->nation, w.n[4]);

	// Nation 0 keeps what the box showed.
	holder.answer = dcon::nation_id{};
	truces.on_update(w.s());
	EXPECT_EQ(truces.contents.size(), 1u);
}

} // namespace

namespace {

// Arnland holds provinces under a government drawn with flag type 2; Borland holds none; a rebel
// faction rises in Arnland. The window answers whatever the test sets.
struct unit_flag_world : gui_test::gui_text_world {
	dcon::nation_id arnland, borland;
	dcon::national_identity_id arn, bor, rebels;
	dcon::rebel_faction_id faction;
	test_support::answering<dcon::nation_id, dcon::national_identity_id, dcon::rebel_faction_id> window;
	// Stands for the diplomacy window: records the nations it is sent.
	struct diplomacy : ui::container {
		std::vector<dcon::nation_id> shown;
		ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
			// Takes only the request to select a nation, so shown stays empty when a press opens
			// nothing.
			if(auto* v = p.get<ui::diplomacy_select_nation>()) {
				shown.push_back(v->nation);
				return ui::message_result::consumed;
			}
			return ui::message_result::unseen;
		}
	}* diplomacy_window = nullptr;

	unit_flag_world() {
		auto& c = s().container;
		arnland = c.create_nation();
		borland = c.create_nation();
		arn = c.create_national_identity();
		bor = c.create_national_identity();
		rebels = c.create_national_identity();
		(void)c.try_create_identity_holder(arnland, arn);
		(void)c.try_create_identity_holder(borland, bor);
		s().national_definitions.rebel_id = rebels;
		c.national_identity.name[arn] = s().add_key_win1252("Arnland");
		c.national_identity.name[bor] = s().add_key_win1252("Borland");
		auto const government = c.create_government_type();
		c.government_type.flag[government] = 2;
		// One slot for the single government type made above; these arrays are sized before
		// anything reads the names by government.
		c.national_identity.government_name.set_key_count(1);
		c.national_identity.government_adjective.set_key_count(1);
		c.nation.government_type[arnland] = government;
		// Borland has the same government as Arnland, so the owned provinces alone decide between
		// flag type 2 and flag type 0.
		c.nation.government_type[borland] = government;
		c.nation.owned_province_count[arnland] = 3;
		auto const type = c.create_rebel_type();
		c.rebel_type.name[type] = s().add_key_win1252("Anarchists");
		faction = c.create_rebel_faction();
		c.rebel_faction.type[faction] = type;
		(void)c.try_create_rebellion_within(faction, arnland);
		s().ui_data.textures.flag = &fake_flag;
		auto d = std::make_unique<diplomacy>();
		// The plain pointer must be taken before the move below, after which the root owns the
		// element. The registry entry planted next does not own it either.
		diplomacy_window = d.get();
		s().ui_data.root->add_child_to_back(std::move(d));
		test_support::plant_window(s(), ui::window_id::diplomacy, diplomacy_window);
	}
	// This body runs before the base class is torn down, so the registry lets go of the window
	// while the element still exists.
	~unit_flag_world() {
		test_support::plant_window(s(), ui::window_id::diplomacy, nullptr);
	}
};

TEST(unit_panel_flag, shows_the_nation_else_the_identity_else_the_rebels) {
	unit_flag_world w;
	w.window.add_child_to_front(ui::make_element_by_name<ui::unit_panel_flag>(w.s(), "flag_list_flag"));
	auto& flag = *static_cast<ui::unit_panel_flag*>(w.window.child_at(0));
	struct row {
		char const* name;
		dcon::nation_id nation;
		dcon::national_identity_id identity;
		dcon::rebel_faction_id faction;
		dcon::national_identity_id flag_of;
		uint8_t type;
		std::vector<dcon::nation_id> opened; // by a press
		std::string tooltip;
	};
	// The second row answers both a nation and another nation's identity, and the nation wins.
	// With a faction the flag is the rebels', while a press opens the nation they rise in and the
	// tooltip names the rebel type. A nation without provinces gets flag type 0 and opens nothing.
	row const rows[] = {
		{"nation with provinces", w.arnland, {}, {}, w.arn, 2, {w.arnland}, "Arnland"},
		{"nation without provinces", w.borland, w.arn, {}, w.bor, 0, {}, "Borland"},
		{"identity", {}, w.arn, {}, w.arn, 2, {w.arnland}, "Arnland"},
		{"identity of a nation without provinces", {}, w.bor, {}, w.bor, 0, {}, "Borland"},
		{"rebels rising in a nation", {}, {}, w.faction, w.rebels, 0, {w.arnland}, "Anarchists"},
		{"nothing", {}, {}, {}, w.rebels, 0, {}, ""},
	};
	for(auto const& r : rows) {
		// All three answers are written for each row, since an empty one must also clear what the
		// row before left.
		w.window.value<dcon::nation_id>() = r.nation;
		w.window.value<dcon::national_identity_id>() = r.identity;
		w.window.value<dcon::rebel_faction_id>() = r.faction;
		flag.on_update(w.s());
		EXPECT_EQ(flag.flag_texture_handle, fake_flag(w.s(), r.flag_of, r.type)) << r.name;
		// Emptied before the press, so the comparison sees only what this row opened.
		w.diplomacy_window->shown.clear();
		flag.button_action(w.s());
		EXPECT_EQ(w.diplomacy_window->shown, r.opened) << r.name;

		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 1000;
		p.font_id = w.garamond;
		text::multi_column_layout writer(w.s(), l, p, 10);
		flag.fill_tooltip(w.s(), 0, 0, writer);
		test_support::glyph_text glyphs;
		EXPECT_EQ(glyphs.of(l, w.s(), p.font_id), r.tooltip) << r.name;
	}
	// Drawn as the flag buttons are: the flag through the mask, then the sprite.
	w.window.value<dcon::nation_id>() = w.arnland;
	flag.on_update(w.s());
	w.s().ui_data.textures.size = &fake_size;
	w.sink.clear();
	flag.render(w.s(), 100, 50);
	ASSERT_EQ(w.sink.records().size(), 2u);
	EXPECT_EQ(w.sink.records()[0].kind, primitive::masked_quad);
	EXPECT_EQ(w.sink.records()[0].texture, fake_flag(w.s(), w.arn, 2));
}

TEST(flag_button, a_press_opens_the_diplomacy_window_on_a_holder_with_provinces) {
	unit_flag_world w;
	w.window.add_child_to_front(ui::make_element_by_name<ui::nation_flag_button>(w.s(), "flag_list_flag"));
	auto& flag = *static_cast<ui::nation_flag_button*>(w.window.child_at(0));
	// The flag is never updated in this test, so a press has to ask the window for the nation
	// itself. Borland exists but owns nothing, and the empty id has no holder; neither opens the
	// window.
	for(auto [nation, opened] : {std::pair{w.arnland, true}, std::pair{w.borland, false}, std::pair{dcon::nation_id{}, false}}) {
		w.window.value<dcon::nation_id>() = nation;
		w.diplomacy_window->shown.clear();
		flag.button_action(w.s());
		EXPECT_EQ(w.diplomacy_window->shown, opened ? std::vector<dcon::nation_id>{nation} : std::vector<dcon::nation_id>{});
	}
	// In the front end (the nation-picking scene installed) no flag opens a game window.
	auto& scene = w.s().current_scene;
	scene.installed = true;
	scene.is_lobby = 1;
	w.window.value<dcon::nation_id>() = w.arnland;
	w.diplomacy_window->shown.clear();
	flag.button_action(w.s());
	EXPECT_TRUE(w.diplomacy_window->shown.empty());
	// Nothing but the lobby mark changes between the two presses, which shows that the mark alone
	// held back the first.
	scene.is_lobby = 0;
	flag.button_action(w.s());
	EXPECT_EQ(w.diplomacy_window->shown, std::vector<dcon::nation_id>{w.arnland}) << "in game it does";
}

} // namespace

} // namespace flags_test
