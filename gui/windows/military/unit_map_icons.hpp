// The icon panels over the map's provinces: the frame they share (what they show, where they stand,
// when they take the mouse) and the unit icons of the armies and navies in a province and in its port.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "core/data_container_ids.hpp"
#include "gamerules/military/attrition_inputs.hpp"
#include "gui/framework/container.hpp"

namespace ui {

class unit_icons_root;

class province_map_icon : public window {
public:
	bool drawn = true;  // drawn by the latest render
	bool shown = false; // the province has something for it
	dcon::province_id province;
	// The units root while its update updates this panel, else null: the panel may then take what it
	// asks about a nation from the root's answers of this update.
	unit_icons_root* updating_root = nullptr;

	explicit province_map_icon(dcon::province_id p) : province(p) { }

	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	// Updates the panel, and tells a units root holding it that its list of shown panels may be stale.
	void dispatch_update(sys::state& state) override;
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override;
	// What an update does to the panel: decides whether it is shown and, when it is, updates its children.
	void update_icon(sys::state& state);
	// The second half of update_icon: the visible children of a shown panel, unless they are current.
	void update_children(sys::state& state);

	// Whether the children, shown, already show what this update found, so that they need no update.
	virtual bool children_current() noexcept {
		return false;
	}

	// Where the panel stands on the map, in map pixels, and how far above it the panel is lifted.
	virtual glm::vec2 anchor(sys::state const& state) const;
	virtual int16_t lift() const noexcept = 0;
	// Whether the panel keeps its definition's orientation when placed.
	virtual bool keeps_orientation() const noexcept {
		return false;
	}
	// What in its province can make the panel show (icon_cause bits); a panel that does not say may
	// show for any of them. A units root finds a panel only through these causes: a kind that shows
	// for anything else needs a cause of its own, found by the root's update.
	virtual uint8_t causes() const noexcept {
		return 0xFF;
	}
};

// What in a province can make a map icon show.
namespace icon_cause {
inline constexpr uint8_t army = 1;
inline constexpr uint8_t navy = 2;
inline constexpr uint8_t battle = 4;
inline constexpr uint8_t siege = 8;
inline constexpr uint8_t mobilization = 16;
inline constexpr uint32_t count = 5; // the bits above
} // namespace icon_cause

// The panel's place on the screen for an anchor at `screen` (interface units): centred, 7 to the
// right, lifted.
xy_pair map_icon_position(glm::vec2 screen, int16_t width, int16_t lift) noexcept;

class unit_map_icon : public province_map_icon {
public:
	dcon::army_id army;
	dcon::navy_id navy;
	// What the children show, summed by the update: the strength (of the navies when a navy is
	// shown, else of the armies not aboard, regiments counting three) and the mean organisation.
	double strength = 0.0;
	float organisation = 0.0f;
	// Everything the children show, read by the update while the icon is shown; the children only
	// take it, so within a units root's update they are left alone while it stays the same. Nothing
	// but the icon changes them.
	struct figures {
		int32_t background = 0; // 1 for a navy
		int32_t relation = 0;   // unit_relation_frame of the shown unit's controller
		double strength = 0.0;
		float organisation = 0.0f;
		uint32_t flag = 0; // the flag texture
		bool attrition = false;
		bool same_as(figures const& o) const noexcept;
	};
	figures shown_figures;
	// What an update of the icon finds in the game, read without writing anything: the army and
	// navy it shows, whether it is shown, and (when shown) the figures.
	struct reading {
		dcon::army_id army;
		dcon::navy_id navy;
		bool shown = false;
		figures shows; // only when shown
		// Whether taking the other leaves the icon as taking this does.
		bool same_as(reading const& o) const noexcept;
	};
	// The reading the icon's last update took.
	reading held() const noexcept;
	// What the update does with the reading (its children aside); a port icon keeps its sums when hidden.
	void take(reading const& r, bool port) noexcept;
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	bool children_current() noexcept override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 22;
	}
	uint8_t causes() const noexcept override {
		return icon_cause::army | icon_cause::navy;
	}

private:
	figures given;      // what the children were last given
	bool given_any = false;
};

// The navies lying in a coastal province's port, at the port.
class port_unit_map_icon : public unit_map_icon {
public:
	using unit_map_icon::unit_map_icon;
	void on_update(sys::state& state) override;
	glm::vec2 anchor(sys::state const& state) const override;
	uint8_t causes() const noexcept override {
		return icon_cause::navy;
	}
};

// The combat icon of a battle in the province: the defending side on the left, the attacking side
// on the right; a click opens the battle window.
class combat_map_icon : public province_map_icon {
public:
	dcon::land_battle_id land_battle;
	dcon::naval_battle_id naval_battle;
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 24;
	}
	uint8_t causes() const noexcept override {
		return icon_cause::battle;
	}
};

// A siege under way in a land province, with its progress.
class siege_map_icon : public province_map_icon {
public:
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 4;
	}
	bool keeps_orientation() const noexcept override {
		return true;
	}
	uint8_t causes() const noexcept override {
		return icon_cause::siege;
	}
};

// A province of the player's still waiting for its turn in a running mobilisation.
class mobilization_map_icon : public province_map_icon {
public:
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 72;
	}
	uint8_t causes() const noexcept override {
		return icon_cause::mobilization;
	}
};

// The player's pending mobilisation entries for the province.
int32_t pending_mobilization(sys::state const& state, dcon::province_id p) noexcept;

// Which side of a battle a unit of the controller fights on. In a war: attacking exactly when its
// role is the war's attacker and the war's attacker attacks (or the defender's role and it does not);
// a nation without a role counts on neither side, or on the defending one when `no_role_defends`. In
// a land battle without a war, the rebels (controller 0) attack exactly when the attacker flag is set.
enum class battle_side : uint8_t { none, attacking, defending };
battle_side side_in_battle(sys::state const& state, dcon::war_id war, bool war_attacker_is_attacker,
	dcon::nation_id controller, bool no_role_defends) noexcept;

// The relation of a unit's controller to the player: 0 own, 1 enemy (at war, or rebels), 2 other, 3 ally.
int32_t unit_relation_frame(sys::state const& state, dcon::nation_id controller, bool rebels) noexcept;

// The units root: the map's icon panels are its children, in their usual order. A game update can show
// only the panels of provinces that hold an army, a navy, a battle, a siege or the player's
// mobilisation, or of those shown before it: the root finds them from the location columns and an
// index of its children by province, and leaves the others (nothing to show, before and after) alone.
// It draws and hit-tests only the panels that are shown. When its children change (through its own
// add, remove and move functions, or a new count or storage of the vector) or a panel is updated on
// its own, it draws and hit-tests as a plain container until its next update, which walks them all
// as a plain container does and rebuilds the index.
class unit_icons_root : public container {
public:
	// What the unit icons show of a nation: its relation frame to the player (unit_relation_frame,
	// not as rebels) and its flag's texture (unit_flag_texture of its identity and flag variant), and
	// what the attrition check reads of it.
	struct nation_facts {
		uint32_t pass = 0;
		uint32_t war_pass = 0; // the pass of an update that found it in a war with the player
		int32_t relation = 0;
		uint32_t flag = 0;
		military::attrition_inputs attrition;
	};
	// A nation's facts, read from the game once per update; null for no nation or one out of range.
	// Only for the panels of the update under way (the game does not change during it).
	nation_facts const* facts_of(sys::state& state, dcon::nation_id n) {
		if(!n || uint32_t(n.index()) >= facts.size())
			return nullptr;
		auto& f = facts[size_t(n.index())];
		if(f.pass != facts_pass)
			read_facts(state, n, f);
		return &f;
	}

	void dispatch_update(sys::state& state) override;
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override;
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	owned_element remove_child(element* child) noexcept override;
	void move_child_to_front(element* child) noexcept override;
	void move_child_to_back(element* child) noexcept override;
	void add_child_to_front(owned_element child) noexcept override;
	void add_child_to_back(owned_element child) noexcept override;

	// Makes the next update walk every child and rebuild the index.
	void invalidate() noexcept {
		indexed = false;
	}
	// Whether the index and the list of shown panels stand for the children as they are.
	bool in_step() const noexcept;
	// The children drawn and hit-tested while in step: the shown panels and every child that is no
	// panel, by increasing index (front first).
	std::vector<uint32_t> const& live_children() const noexcept {
		return live;
	}

private:
	void rebuild(sys::state& state);
	void begin_facts(sys::state const& state) noexcept;
	void read_facts(sys::state& state, dcon::nation_id n, nation_facts& f);
	void update_panel(sys::state& state, province_map_icon& panel);
	void hold(uint32_t i) noexcept;

	bool indexed = false;
	owned_element const* seen_data = nullptr; // the children's storage when the index was built
	size_t seen_size = 0;
	std::vector<province_map_icon*> panel_of;  // by child index; null for a child that is no panel
	std::vector<uint32_t> always;              // updated by every update: no panel, or a panel of no province
	// The panels by province and cause: those of province p that name cause bit b lie in
	// cause_children from cause_start[p * icon_cause::count + b] to the next start.
	std::vector<uint32_t> cause_start;
	std::vector<uint32_t> cause_children;
	std::vector<uint32_t> live;
	// The children the update reads itself: a unit icon or a port's, of those classes exactly.
	enum class slot_kind : uint8_t { other = 0, unit_icon = 1, port_icon = 2 };
	// What the update asks about a child, on one cache line: for a unit icon or a port's of those
	// classes exactly, whose update reads its province and takes that reading, its province, the icon
	// and the reading it holds. The update reads each such icon it finds and updates it only when the
	// reading differs from what it holds; nothing but its updates changes what it holds.
	struct alignas(64) child_slot {
		slot_kind kind = slot_kind::other;
		dcon::province_id province;
		unit_map_icon* icon = nullptr;
		unit_map_icon::reading held;
	};
	std::vector<child_slot> slots;       // by child index
	std::vector<uint64_t> candidates;    // by child index: what the update under way looks at
	std::vector<uint32_t> order;         // the candidates by increasing index
	std::vector<nation_facts> facts; // by nation index, good for the update whose pass they carry
	uint32_t facts_pass = 0;
};

// Makes the mobilisation, unit, port, siege and combat icons of every province in the units root from the
// in-game root's icon rows, once (nothing when the root holds icons already; no icons of a kind whose
// definition is missing), and updates them. The in-game root's build makes them with the other icons.
void make_unit_map_icons(sys::state& state);

} // namespace ui
