#pragma once

#include <memory>
#include <utility>

// The client kind `TClient` with its worker running for as long as the object lives. A worker
// calls the kind's own functions, so it may only start once the object is complete and must have
// stopped before any part of it goes away: this most derived layer does both, for every kind.
template <typename TClient> class TStartedClient final : public TClient {
public:
    template <typename... Args>
    explicit TStartedClient(Args&&... args) : TClient(std::forward<Args>(args)...) {
        this->StartWorker();
    }
    ~TStartedClient() override { this->StopWorker(); }

    TStartedClient(const TStartedClient&) = delete;
    TStartedClient& operator=(const TStartedClient&) = delete;
};

template <typename TClient, typename... Args> std::unique_ptr<TClient> MakeClient(Args&&... args) {
    return std::make_unique<TStartedClient<TClient>>(std::forward<Args>(args)...);
}
