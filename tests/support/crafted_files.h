// Files made in a picture's or a sound's place for the tests of crafted loads, and the one
// bounded way such a load is tried.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testkit {

// Makes the file at a path.
using MakeFile = std::function<void(const std::string& path)>;
MakeFile WithBytes(std::vector<unsigned char> bytes);
MakeFile Fifo();
MakeFile LinkToZeroDevice();  // a symbolic link to /dev/zero

// Runs setUp, then load (which returns a kit handle), in a child with room to decode what an
// unbounded load would and a minute to return. 0 when load gave -1 and the child's peak
// memory grew by less than 32 MB; otherwise one of the codes kRefusalCodes names.
int TryCraftedLoad(const std::function<void()>& setUp, const std::function<int()>& load);
constexpr char kRefusalCodes[] = "3: decoded before it was refused, 4: loaded, 142: still waiting";

}  // namespace testkit
