/*
 * Fills a material's parameters, duplicates it and compares the copy field by field, then changes
 * the copy to show that the original does not follow. A parameter added to the material needs a
 * line in both the setup and the checks, or a duplicate that drops it would go unnoticed.
 */
#include <doctest/doctest.h>

#include "engine/render/material.h"

using namespace vr;

TEST_CASE("a duplicated material is a new resource with every parameter of the original") {
  StandardMaterial m;
  m.name = "fur";
  m.render_priority = 3;
  m.albedo_color = Color(0.2f, 0.1f, 0.05f, 0.9f);
  // The two textures are separate objects, so a copy that swapped them would fail the pointer
  // comparisons below.
  m.albedo_texture = Texture::from_image(Image(2, 2));
  m.normal_texture = Texture::from_image(Image(2, 2));
  m.roughness = 0.7f;
  m.metallic = 0.3f;
  m.specular = 0.2f;
  m.specular_enabled = false;
  m.emission_enabled = true;
  m.emission = Color(0.5f, 0.4f, 0.3f);
  m.emission_energy = 2.0f;
  m.normal_scale = 0.5f;
  m.transparency = Transparency::AlphaScissor;
  m.alpha_scissor_threshold = 0.3f;
  m.blend_mode = BlendMode::Add;
  m.cull_mode = CullMode::Off;
  // One group of flags is all true and the other all false, so a copy that gave every flag the
  // same value would fail one of the two checks.
  m.unshaded = m.billboard = m.sdf_text = m.vertex_color_albedo = true;
  m.depth_write = m.depth_test = m.receive_shadows = false;
  m.rim = 0.75f;
  m.rim_tint = 0.9f;
  m.uv_scale = vec2(2, 3);
  m.uv_offset = vec2(0.25f, 0.5f);
  m.filter = TextureFilter::Nearest;
  m.text_outline_color = Color(1, 0, 0);
  m.text_outline = 0.2f;
  m.text_softness = 0.1f;
  // The changes move the original's version on, so a version of 1 in the duplicate cannot be a
  // copied count.
  m.changed();
  m.changed();

  auto d = m.duplicate();
  REQUIRE(d);
  CHECK(d->id() != m.id());
  CHECK(d->version() == 1);  // a fresh resource, uploaded on its own
  CHECK(d->name == "fur");
  CHECK(d->render_priority == 3);
  CHECK(d->albedo_color == m.albedo_color);
  CHECK(d->albedo_texture == m.albedo_texture);  // textures are shared
  CHECK(d->normal_texture == m.normal_texture);
  CHECK(d->roughness == 0.7f);
  CHECK(d->metallic == 0.3f);
  CHECK(d->specular == 0.2f);
  CHECK_FALSE(d->specular_enabled);
  CHECK(d->emission_enabled);
  CHECK(d->emission == m.emission);
  CHECK(d->emission_energy == 2.0f);
  CHECK(d->normal_scale == 0.5f);
  CHECK(d->transparency == Transparency::AlphaScissor);
  CHECK(d->alpha_scissor_threshold == 0.3f);
  CHECK(d->blend_mode == BlendMode::Add);
  CHECK(d->cull_mode == CullMode::Off);
  // The extra parentheses make this one plain bool, since doctest does not take apart expressions
  // joined by && or ||.
  CHECK((d->unshaded && d->billboard && d->sdf_text && d->vertex_color_albedo));
  CHECK_FALSE((d->depth_write || d->depth_test || d->receive_shadows));
  CHECK(d->rim == 0.75f);
  CHECK(d->rim_tint == 0.9f);
  CHECK(d->uv_scale == vec2(2, 3));
  CHECK(d->uv_offset == vec2(0.25f, 0.5f));
  CHECK(d->filter == TextureFilter::Nearest);
  CHECK(d->text_outline_color == m.text_outline_color);
  CHECK(d->text_outline == 0.2f);
  CHECK(d->text_softness == 0.1f);

  // A number and a string are both changed, to show that neither is shared with the original.
  d->roughness = 0.1f;
  d->name = "other";
  CHECK(m.roughness == 0.7f);
  CHECK(m.name == "fur");
}
