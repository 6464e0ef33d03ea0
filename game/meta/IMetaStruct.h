#pragma once

#include <cstdint>

namespace metagen {

struct MetaSyncContext;

// The interface of every record: one syncFields routine both reads and writes the fields in
// their fixed wire order.
class IMetaStruct {
public:
    virtual ~IMetaStruct() = default;

    virtual uint32_t CLASS_ID() const = 0;
    virtual int32_t getFieldsCount() const = 0;
    virtual int32_t getWritableFieldsCount() const = 0;
    virtual void syncFields(const MetaSyncContext& ctx) = 0;
    virtual void reset() = 0;

protected:
    IMetaStruct() = default;
    IMetaStruct(const IMetaStruct&) = default;
    IMetaStruct(IMetaStruct&&) = default;
    IMetaStruct& operator=(const IMetaStruct&) = default;
    IMetaStruct& operator=(IMetaStruct&&) = default;
};

// Base of the records that are reference types; every operation is a do-nothing default.
class BaseMetaStruct : public IMetaStruct {
public:
    uint32_t CLASS_ID() const override { return 0; }
    int32_t getFieldsCount() const override { return 0; }
    int32_t getWritableFieldsCount() const override { return 0; }
    void reset() override {}
    void syncFields(const MetaSyncContext&) override {}
};

}  // namespace metagen
