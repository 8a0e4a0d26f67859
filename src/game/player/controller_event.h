#pragma once
// A subscriber list for the character controller's reports. Subscribers are called in the order
// they were added; a call allocates nothing (handlers that capture one pointer stay inside the
// function object), so the reports can fire from every move.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace gloam {

template <class Arg>
class ControllerEvent {
public:
    using Handler = std::function<void(Arg)>;

    /// Returns the id that removes this subscriber again.
    int add(Handler handler)
    {
        // Added while the event runs: joins after the call, so the running list never moves.
        (depth_ == 0 ? handlers_ : pending_).push_back({++lastId_, std::move(handler)});
        return lastId_;
    }

    /// A subscriber removed while the event runs is skipped from then on.
    void remove(int id)
    {
        for (auto* list : {&handlers_, &pending_})
            for (auto& entry : *list)
                if (entry.id == id)
                    entry.id = 0;
        if (depth_ == 0)
            compact();
    }

    bool hasSubscribers() const
    {
        for (const auto* list : {&handlers_, &pending_})
            for (const auto& entry : *list)
                if (entry.id != 0)
                    return true;
        return false;
    }

    void operator()(Arg arg)
    {
        ++depth_;
        for (std::size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].id != 0)
                handlers_[i].handler(arg);
        if (--depth_ == 0)
            compact();
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    void compact()
    {
        for (auto& entry : pending_)
            handlers_.push_back(std::move(entry));
        pending_.clear();
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> handlers_;
    std::vector<Entry> pending_;
    int lastId_ = 0;
    int depth_ = 0;
};

} // namespace gloam
