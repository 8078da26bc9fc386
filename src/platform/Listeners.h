#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Callbacks that several parties add and remove, called in the order they were added. Any thread
// may add, remove or call; a call runs without the lock held, on what was there when it began, so
// a callback removed meanwhile may be called once more by a call already under way.
template <typename... TArgs> class TListeners {
public:
    using TListener = std::function<void(const TArgs&...)>;

    // The number that removes it.
    std::size_t Add(TListener listener) {
        const std::lock_guard lock(FLock);
        auto changed = std::make_shared<TList>(*FList);
        changed->emplace_back(++FLastId, std::move(listener));
        FList = std::move(changed);
        return FLastId;
    }
    void Remove(std::size_t id) {
        const std::lock_guard lock(FLock);
        auto changed = std::make_shared<TList>(*FList);
        std::erase_if(*changed, [id](const auto& entry) { return entry.first == id; });
        FList = std::move(changed);
    }
    void Call(const TArgs&... args) const {
        std::shared_ptr<const TList> list;
        {
            const std::lock_guard lock(FLock);
            list = FList;
        }
        for (const auto& entry : *list) {
            entry.second(args...);
        }
    }

private:
    using TList = std::vector<std::pair<std::size_t, TListener>>;

    mutable std::mutex FLock;
    std::shared_ptr<const TList> FList = std::make_shared<TList>();
    std::size_t FLastId = 0;
};
