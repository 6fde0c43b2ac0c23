// The leaf describer tables by topic: each row gives the codes it serves and their describer. A code
// no row names has no describer written yet and describes nothing.
#pragma once
#include <span>

#include "descriptions/conditions/leaf_shapes.hpp"

namespace ui::conditions {

[[nodiscard]] std::span<leaf_row const> status_leaves() noexcept;
[[nodiscard]] std::span<leaf_row const> culture_leaves() noexcept;
[[nodiscard]] std::span<leaf_row const> nation_leaves() noexcept;
[[nodiscard]] std::span<leaf_row const> politics_leaves() noexcept;

} // namespace ui::conditions
