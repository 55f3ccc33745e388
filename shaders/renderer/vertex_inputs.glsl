layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
layout(location = 5) in uvec4 a_bones;
layout(location = 6) in vec4 a_weights;
layout(location = 7) in vec4 a_inst0;
layout(location = 8) in vec4 a_inst1;
layout(location = 9) in vec4 a_inst2;
layout(location = 10) in vec4 a_inst3;
layout(location = 11) in vec4 a_inst_color;
layout(location = 12) in vec2 a_uv1;
#ifdef SKINNED
layout(std140) uniform Bones { mat4 u_bones[MAX_BONES]; };
mat4 vr_skin_matrix() {
  return u_bones[a_bones.x] * a_weights.x + u_bones[a_bones.y] * a_weights.y +
         u_bones[a_bones.z] * a_weights.z + u_bones[a_bones.w] * a_weights.w;
}
#endif
uniform mat4 u_model;
