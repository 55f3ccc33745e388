invariant gl_Position;
uniform mat3 u_normal_matrix;
uniform vec4 u_uv_xform;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef UV1
out vec2 v_uv1;
#endif
#ifdef NORMAL_MAP
out vec4 v_tangent;
#endif
void main() {
  mat4 model = u_model;
  mat3 nmat = u_normal_matrix;
#ifdef INSTANCED
  model = model * mat4(a_inst0, a_inst1, a_inst2, a_inst3);
  nmat = mat3(model);
#endif
  vec4 pos = vec4(a_position, 1.0);
  vec3 nrm = a_normal;
  vec3 tan = a_tangent.xyz;
#ifdef SKINNED
  mat4 skin = vr_skin_matrix();
  pos = skin * pos;
  nrm = mat3(skin) * nrm;
  tan = mat3(skin) * tan;
#endif
#ifdef BILLBOARD
  // Faces the camera, keeping the node's scale.
  vec3 sc = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
  vec4 world = u_camera_world * (u_view * model[3] + vec4(pos.xyz * sc, 0.0));
  nmat = mat3(u_camera_world);
#else
  vec4 world = model * pos;
#endif
  v_world = world.xyz;
  v_normal = normalize(nmat * nrm);
#ifdef NORMAL_MAP
  // A mirroring transform turns the cross product over: the bitangent's sign follows.
  v_tangent = vec4(normalize(nmat * tan), determinant(mat3(model)) < 0.0 ? -a_tangent.w : a_tangent.w);
#endif
  v_uv = a_uv * u_uv_xform.xy + u_uv_xform.zw;
#ifdef UV1
  v_uv1 = a_uv1 * u_uv_xform.xy + u_uv_xform.zw;
#endif
  vec4 col = vec4(1.0);
#ifdef VERTEX_COLOR
  col *= vec4(vr_srgb_to_linear(a_color.rgb), a_color.a);
#endif
#ifdef INSTANCE_COLOR
  col *= vec4(vr_srgb_to_linear(a_inst_color.rgb), a_inst_color.a);
#endif
  v_color = col;
  gl_Position = u_view_proj * world;
}
