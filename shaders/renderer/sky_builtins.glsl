uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
