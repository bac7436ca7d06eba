// The picture as SVG, built from the program's calls: every position, size and text is the
// program's; the roles and axes it names become class names and data-axis attributes,
// which the style sheet draws.
/* global Axis, AxisNames, RoleNames, AnchorNames */
/* exported newPicture, showPicture */

const svgNamespace = 'http://www.w3.org/2000/svg';

// A picture in the making: the imports' methods, then `complete` once picture_end came.
function newPicture() {
  const parts = [];
  const element = (name, attributes, words) => {
    const node = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (words !== undefined) node.textContent = words;
    parts.push(node);
  };
  const classed = (role, axis) => ({
    class: RoleNames[role],
    ...(axis === undefined || axis === Axis.None ? {} : { 'data-axis': AxisNames[axis] }),
  });
  return {
    parts,
    area: null,
    fontSize: 0,
    state: null,
    canZoom: { in: false, out: false },
    titleText: '',
    noteText: '',
    complete: false,
    begin(area, fontSize) {
      this.area = area;
      this.fontSize = fontSize;
    },
    view(state, canZoom) {
      this.state = state;
      this.canZoom = canZoom;
    },
    title(words) {
      this.titleText = words;
    },
    rectangle(role, { x, y, width, height }) {
      element('rect', { ...classed(role), x, y, width, height });
    },
    segment(role, axis, { x1, y1, x2, y2 }) {
      element('line', { ...classed(role, axis), x1, y1, x2, y2 });
    },
    marker(role, { x, y, radius }) {
      element('circle', { ...classed(role), cx: x, cy: y, r: radius });
    },
    text(role, axis, { x, y }, anchor, words) {
      element('text', { ...classed(role, axis), x, y, 'text-anchor': AnchorNames[anchor] }, words);
    },
    note(why, words) {
      this.noteText = words;
    },
    end() {
      this.complete = true;
    },
  };
}

// Puts a complete picture into the figure.
function showPicture({ svg, caption }, picture) {
  const { left, top, width, height } = picture.area;
  svg.setAttribute('viewBox', `${left} ${top} ${width} ${height}`);
  svg.setAttribute('width', width);
  svg.setAttribute('height', height);
  svg.setAttribute('font-size', picture.fontSize);
  const title = document.createElementNS(svgNamespace, 'title');
  title.id = 'picture-title';
  title.textContent = picture.titleText;
  svg.replaceChildren(title, ...picture.parts);
  caption.textContent = picture.noteText;
}
