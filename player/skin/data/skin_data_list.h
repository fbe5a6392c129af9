// The skin data components registered with a skin manager, in the order they came, and the main
// one among them: the first sfMainform component, followed by the next registered sfMainform one
// when it goes. The list does not own the components. GUI thread only.
#pragma once

#include <vector>

namespace skin {

class TSkinData;

class SkinDataList {
public:
    // Nothing when data is listed already.
    void Add(TSkinData* data);
    void Remove(TSkinData* data);
    void Clear();

    TSkinData* Main() const { return main_; }
    const std::vector<TSkinData*>& All() const { return all_; }

private:
    std::vector<TSkinData*> all_;
    TSkinData* main_ = nullptr;
};

}  // namespace skin
