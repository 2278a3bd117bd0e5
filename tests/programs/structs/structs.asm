* structs: record layouts in OFFSET blocks, one of them ended by the
* instruction after an include, and distances between labels as index
* offsets, which take their shortest form
RAMSTART equ	$1000
CODE	equ	$4000

	org	RAMSTART
pool	ds	300
poolend
	org	CODE
	#include "structs.inc"
start	ldx	#nodes		; ends the block: the code goes on at CODE
	ldaa	N_KIND,x
	ldd	N_NEXT,x
	leas	-N_SIZE,sp	; room for one node on the stack
	ldab	#N_SIZE
	leas	N_SIZE,sp
* a point: two words, its size from the block's own counter
	offset	0
P_X	ds.w	1
P_Y	ds.w	1
	even
P_SIZE	equ	*
	ldy	#pool		; ends this block too
	ldd	P_Y,y
	std	P_X,y
	leay	P_SIZE,y
* distances: label differences, label minus '*', equs of them
	leas	SpSubEnd-SpSub,sp
	leas	SpSub-SpSubEnd,sp
	ldaa	msgend-msg,x
	ldaa	[msgend-msg,x]
	movb	msgend-msg,x,1,y
	ldab	MSGLEN,y	; an equ of a distance, defined below
	bset	MSGLEN,x,#1
	ldx	#msg
	ldaa	msgend-*,x	; a label minus '*'
	ldy	poolend-pool,x	; a distance of more than 255: 16 bits
SpSub	nop
	nop
SpSubEnd
	rts
msg	fcc	"hello"
msgend
MSGLEN	equ	msgend-msg
nodes	fcb	1,2
	fdb	0
	fcb	3,4,5
