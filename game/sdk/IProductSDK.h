#pragma once

#include <string>

#include "game/sdk/ProductEnums.h"

namespace game {

// One product-analytics adapter.
class IProductSDK {
public:
    virtual ~IProductSDK() = default;

    virtual void Init() = 0;
    virtual void AddProgressionEvent(EnumProductProgressStatus status,
                                     const std::string& progression) = 0;
    virtual void AddResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency,
                                   float amount, const std::string& itemType,
                                   const std::string& itemId) = 0;
    virtual void AddAdEvent(EnumProductAdAction adAction, EnumProductAdType adType,
                            const std::string& adSdkName, const std::string& adPlacement) = 0;
};

// The adapter before start-up has brought analytics up: accepts everything, sends nothing.
class NullProductSDK final : public IProductSDK {
public:
    void Init() override {}
    void AddProgressionEvent(EnumProductProgressStatus /*status*/,
                             const std::string& /*progression*/) override {}
    void AddResourcesEvent(EnumProductResourcesFlow /*flow*/, const std::string& /*currency*/,
                           float /*amount*/, const std::string& /*itemType*/,
                           const std::string& /*itemId*/) override {}
    void AddAdEvent(EnumProductAdAction /*adAction*/, EnumProductAdType /*adType*/,
                    const std::string& /*adSdkName*/, const std::string& /*adPlacement*/) override {
    }
};

}  // namespace game
