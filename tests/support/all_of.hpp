// Every element of a type in a subtree, the element itself first, then its children depth first in
// child order.
#pragma once
#include <vector>

#include "gui/framework/element.hpp"

namespace test_support {

template<typename T>
std::vector<T*> all_of(ui::element& e) {
	std::vector<T*> out;
	if(auto* t = dynamic_cast<T*>(&e))
		out.push_back(t);
	for(int32_t i = 0; auto* child = e.child_at(i); ++i) {
		auto more = all_of<T>(*child);
		out.insert(out.end(), more.begin(), more.end());
	}
	return out;
}

} // namespace test_support
