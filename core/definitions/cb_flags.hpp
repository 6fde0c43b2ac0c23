// The bits of a casus belli type's type_bits column: its flags and the peace offers it allows. Stored
// in scenario and save files, so the values never change.
#pragma once
#include <cstdint>

namespace military::cb_flag {

inline constexpr uint32_t is_civil_war = 0x1;
inline constexpr uint32_t always = 0x2; // usable without fabrication
inline constexpr uint32_t is_triggered_only = 0x4;
inline constexpr uint32_t is_not_constructing_cb = 0x8; // constructing_cb other than yes
inline constexpr uint32_t great_war_obligatory = 0x10;
inline constexpr uint32_t all_allowed_states = 0x20;
inline constexpr uint32_t not_in_crisis = 0x40; // crisis other than yes
inline constexpr uint32_t po_clear_union_sphere = 0x80;
inline constexpr uint32_t po_gunboat = 0x100;
inline constexpr uint32_t po_annex = 0x200;
inline constexpr uint32_t po_demand_state = 0x400;
inline constexpr uint32_t po_add_to_sphere = 0x800;
inline constexpr uint32_t po_disarmament = 0x1000;
inline constexpr uint32_t po_reparations = 0x2000;
inline constexpr uint32_t po_transfer_provinces = 0x4000;
inline constexpr uint32_t po_remove_prestige = 0x8000;
inline constexpr uint32_t po_make_puppet = 0x10000;
inline constexpr uint32_t po_release_puppet = 0x20000;
inline constexpr uint32_t po_status_quo = 0x40000;
inline constexpr uint32_t po_install_communist_gov_type = 0x80000;
inline constexpr uint32_t po_uninstall_communist_gov_type = 0x100000;
inline constexpr uint32_t po_remove_cores = 0x200000;
inline constexpr uint32_t po_colony = 0x400000;
inline constexpr uint32_t po_destroy_forts = 0x800000;
inline constexpr uint32_t po_destroy_naval_bases = 0x1000000;

} // namespace military::cb_flag
