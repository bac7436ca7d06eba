// The picture as SVG, built from the program's calls: every position, size and text is the
// program's; the roles and axes it names become class names and data-axis attributes,
// which the style sheet draws.
/* global Axis, AxisNames, RoleNames, AnchorNames */
/* exported newPicture, showPicture */

const svgNamespace = 'http://www.w3.org/2000/svg';

// A picture in the making: the imports' methods, then `complete` once picture_end came.
function newPicture() {
  const parts = [];
  // An element of `role` (and of `axis`, where the role has one), its attributes set one by
  // one, in the order they are written out: this runs once for each of the many parts of
  // every answer's picture, and of every redraw.
  const element = (name, role, axis = Axis.None) => {
    const node = document.createElementNS(svgNamespace, name);
    node.setAttribute('class', RoleNames[role]);
    if (axis !== Axis.None) node.setAttribute('data-axis', AxisNames[axis]);
    parts.push(node);
    return node;
  };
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
      const node = element('rect', role);
      node.setAttribute('x', x);
      node.setAttribute('y', y);
      node.setAttribute('width', width);
      node.setAttribute('height', height);
    },
    segment(role, axis, { x1, y1, x2, y2 }) {
      const node = element('line', role, axis);
      node.setAttribute('x1', x1);
      node.setAttribute('y1', y1);
      node.setAttribute('x2', x2);
      node.setAttribute('y2', y2);
    },
    marker(role, { x, y, radius }) {
      const node = element('circle', role);
      node.setAttribute('cx', x);
      node.setAttribute('cy', y);
      node.setAttribute('r', radius);
    },
    text(role, axis, { x, y }, anchor, words) {
      const node = element('text', role, axis);
      node.setAttribute('x', x);
      node.setAttribute('y', y);
      node.setAttribute('text-anchor', AnchorNames[anchor]);
      node.textContent = words;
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
