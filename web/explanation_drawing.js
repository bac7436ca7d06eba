// The explanation of the answer as the page shows it under "Come si calcola", built from
// the program's calls: every sentence and every equation is the program's; the codes it
// names become data-kind attributes and ids.
/* global CoordinateNames, ReadingNote, ReadingNoteNames, ExactFormNames, newFormula */
/* exported newExplanation, showExplanation, clearExplanation, markScrollingFormulas */

// An explanation in the making: the imports' methods, then `complete` once
// explanation_end came.
function newExplanation() {
  const readings = new Map();
  const element = (name, attributes, words) => {
    const node = document.createElement(name);
    for (const key in attributes) node.setAttribute(key, attributes[key]);
    if (words !== undefined) node.textContent = words;
    return node;
  };
  // The formula being made, and where it goes once complete: after its step of Il calcolo
  // esatto, with its plain text beside it for tools, hidden from the eye and from screen
  // readers, which read the mathematics; or in place of its form's text.
  let formula = null;
  let formulaGoes = null;
  // Each of a formula's rows a math element, in a box of its own that scrolls where the
  // formula is wider than the page.
  const formulaBox = (rows) => {
    const box = element('div', { class: 'formula' });
    box.append(...rows);
    return box;
  };
  return {
    exactSteps: [],
    readings: [],
    steps: [],
    forms: [],
    remarks: [],
    complete: false,
    begin() {},
    reading(coordinate, words) {
      const item = element('li', { 'data-coordinate': CoordinateNames[coordinate] }, words);
      readings.set(coordinate, item);
      this.readings.push(item);
    },
    // Whether the input ended before a coordinate was read: the answer then stands on zeros
    // put in for what the user never gave.
    inputEnded: false,
    note(coordinate, kind, words) {
      if (kind === ReadingNote.Ended) this.inputEnded = true;
      readings
        .get(coordinate)
        .append(element('p', { class: 'reading-note', 'data-kind': ReadingNoteNames[kind] }, words));
    },
    step(words) {
      this.steps.push(element('li', {}, words));
    },
    // A form as text; where the program gives its formula next, that text is kept for tools
    // and hidden, and the formula shown in an element of its own. After it, a Copia button
    // that copies the text (through `copyForm`, which the page sets before it shows the
    // explanation).
    form(form, label, words) {
      const id = `exact-${ExactFormNames[form]}`;
      const text = element('dd', { id }, words);
      const copy = element(
        'button',
        { type: 'button', id: `${id}-copy`, 'aria-label': `Copia \u00ab${label}\u00bb` },
        'Copia',
      );
      copy.addEventListener('click', () => this.copyForm(words));
      const copyCell = element('dd', { class: 'form-copy' });
      copyCell.append(copy);
      this.forms.push(element('dt', {}, label), text, copyCell);
      formula = newFormula();
      formulaGoes = (rows) => {
        text.hidden = true;
        text.setAttribute('aria-hidden', 'true');
        const shown = element('dd', { id: `${id}-math` });
        shown.append(formulaBox(rows));
        this.forms.splice(this.forms.indexOf(copyCell), 0, shown);
      };
    },
    copyForm() {},
    remark(words) {
      this.remarks.push(element('p', {}, words));
    },
    exactStep(words) {
      const step = element('li', {});
      step.append(element('p', {}, words));
      this.exactSteps.push(step);
      formula = newFormula();
      formulaGoes = (rows, plain) => {
        const box = formulaBox(rows);
        box.append(element('span', { class: 'formula-text', hidden: '', 'aria-hidden': 'true' }, plain));
        step.append(box);
      };
    },
    math(kind, text, subscript) {
      formula.token(kind, text, subscript);
    },
    mathEnd(plain) {
      formulaGoes(formula.rows(), plain);
      formula = newFormula();
    },
    end() {
      this.complete = true;
    },
  };
}

function showExplanation({ explanation, exactSteps, readings, steps, forms, remarks }, built) {
  exactSteps.replaceChildren(...built.exactSteps);
  readings.replaceChildren(...built.readings);
  steps.replaceChildren(...built.steps);
  forms.replaceChildren(...built.forms);
  forms.hidden = built.forms.length === 0;
  remarks.replaceChildren(...built.remarks);
  explanation.hidden = false;
}

function clearExplanation({ explanation, exactSteps, readings, steps, forms, formsNote, remarks }) {
  for (const list of [exactSteps, readings, steps, forms, formsNote, remarks]) list.replaceChildren();
  explanation.hidden = true;
}

// A formula wider than the page scrolls in its box, which the keyboard must then reach to
// scroll it: such a box is in the order of the Tab key, and no other, since a stop at every
// formula would only slow a keyboard down. Called once the page is laid out, and again when
// its width changes.
function markScrollingFormulas({ exactSteps, forms }) {
  for (const box of [...exactSteps.querySelectorAll('.formula'), ...forms.querySelectorAll('.formula')]) {
    if (box.scrollWidth > box.clientWidth) box.tabIndex = 0;
    else box.removeAttribute('tabindex');
  }
}
