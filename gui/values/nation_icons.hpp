// Flags of a particular nation (the sphere leader, the player, a great power by position), icons
// whose frame a per-class rule chooses from the window's nation, the mobilisation, pop-type and
// religion icons and the civilisation progress bar.
#pragma once

#include "gui/elements/flags.hpp"

namespace ui {

class sphere_leader_flag : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
	// Nothing drawn, no tooltip and no action while the nation is in no sphere.
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
};
class player_flag_button : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class great_power_flag_button : public flag_button {
public:
	uint16_t gp_index = 0;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};

// An image whose frame comes from the window's nation.
class nation_frame_icon : public image {
public:
	void on_update(sys::state& state) override;
	virtual int32_t frame_of(sys::state& state, dcon::nation_id n);
};
class nation_frame_button : public button {
public:
	void on_update(sys::state& state) override;
	virtual int32_t frame_of(sys::state& state, dcon::nation_id n);
};
class nation_status_icon : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
};
class social_reform_icon : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
};
class political_reform_icon : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
};
class military_reform_icon : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
};
class economic_reform_icon : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
};

// Frame 1 while the province's owner (or, without a province, the window's nation) is mobilised.
class nation_mobilized_icon : public image {
public:
	void on_update(sys::state& state) override;
};
class pop_type_icon : public button {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class religion_icon : public button {
public:
	void on_update(sys::state& state) override;
};
class civilization_progress_bar : public progress_bar {
public:
	void on_update(sys::state& state) override;
};

} // namespace ui
