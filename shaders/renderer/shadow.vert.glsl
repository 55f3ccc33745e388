invariant gl_Position;
uniform vec4 u_uv_xform;
out vec2 v_uv;
void main() {
  mat4 model = u_model;
#ifdef INSTANCED
  model = model * mat4(a_inst0, a_inst1, a_inst2, a_inst3);
#endif
  vec4 pos = vec4(a_position, 1.0);
#ifdef SKINNED
  pos = vr_skin_matrix() * pos;
#endif
#ifdef UV1
  v_uv = a_uv1 * u_uv_xform.xy + u_uv_xform.zw;  // the cut-out's picture reads the second set
#else
  v_uv = a_uv * u_uv_xform.xy + u_uv_xform.zw;
#endif
  gl_Position = u_view_proj * (model * pos);
}
