/*
 * Registers the fields of Material and MeshRenderer by name, and keeps each renderer's place on
 * its world's RendererList in step with its enabling and disabling.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RendererList.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void Material::Describe(TypeBuilder& t) {
    t.Field("color", &Material::color)
        .Field("lit", &Material::lit)
        .Field("transparent", &Material::transparent)
        .Field("water", &Material::water);
}

void MeshRenderer::Describe(TypeBuilder& t) {
    t.Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

// Looked up on each call, with no pointer kept here that could outlast the filter.
MeshFilter* MeshRenderer::filter() const {
    return GetComponent<MeshFilter>();
}

void MeshRenderer::OnEnable() {
    world().Local<RendererList>().Add(*this);
}

// Must undo OnEnable on the same list, or a disabled renderer would stay listed for drawing.
void MeshRenderer::OnDisable() {
    world().Local<RendererList>().Remove(*this);
}

}  // namespace engine
